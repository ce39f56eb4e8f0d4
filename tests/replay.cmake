# Recorded runs: the file format, the golden drive, verification through the runner, and
# best times, splits and checkpoint restarts on the whole game.
add_executable(replay_tests
  ${CMAKE_CURRENT_LIST_DIR}/replay/RecordingFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/GoldenHashTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/VerifyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/BestTimeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ParTimesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/GhostTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayTest.cpp
)
target_include_directories(replay_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/play)
target_compile_definitions(replay_tests PRIVATE OFFROAD_SIM="$<TARGET_FILE:offroad-sim>" OFFROAD_ASSETS="${OFFROAD_ASSETS_DIR}")
target_link_libraries(replay_tests PRIVATE offroad_test_support offroad_app offroad_warnings GTest::gtest_main)
add_dependencies(replay_tests offroad-sim)
gtest_discover_tests(replay_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 600)

# The telemetry page in the real window after a run driven by keys.
if(OFFROAD_BUILD_DESKTOP AND OFFROAD_WINDOW_TESTS)
  add_executable(replay_window_tests ${CMAKE_CURRENT_LIST_DIR}/replay/TelemetryWindowTest.cpp)
  target_include_directories(replay_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/desktop)
  target_compile_definitions(replay_window_tests PRIVATE
    OFFROAD_DESKTOP_TEST_ASSETS="${CMAKE_CURRENT_LIST_DIR}/desktop/assets"
    OFFROAD_SHIPPED_ASSETS="${OFFROAD_ASSETS_DIR}"
    OFFROAD_DESKTOP_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/desktop-screenshots")
  target_link_libraries(replay_window_tests PRIVATE offroad_desktop offroad_app offroad_warnings GTest::gtest_main)
  gtest_discover_tests(replay_window_tests PROPERTIES TIMEOUT 600 LABELS desktop)
endif()
