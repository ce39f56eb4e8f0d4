# Level play on the whole game: real physics, the SQLite store in a throwaway folder, the UI.
add_executable(play_tests
  ${CMAKE_CURRENT_LIST_DIR}/play/TimerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/LevelRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/FordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/CourseTriggersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/ParkingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/PropsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/AutopilotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/AutopilotSkillTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/RunnerLevelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/FollowEveryVehicleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/LevelStopsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/GatePointerTest.cpp
)
target_include_directories(play_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(play_tests PRIVATE OFFROAD_SIM="$<TARGET_FILE:offroad-sim>")
target_link_libraries(play_tests PRIVATE offroad_test_support offroad_app offroad_warnings GTest::gtest_main)
add_dependencies(play_tests offroad-sim)
gtest_discover_tests(play_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 600)

# Counting allocations replaces operator new for the whole binary: its own executable.
add_executable(play_alloc_tests
  ${CMAKE_CURRENT_LIST_DIR}/play/FrameAllocationTest.cpp
)
target_include_directories(play_alloc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(play_alloc_tests PRIVATE offroad_test_support offroad_counting_allocator offroad_app offroad_warnings GTest::gtest_main)
gtest_discover_tests(play_alloc_tests DISCOVERY_TIMEOUT 30)
