# Whole levels in the real window: the first level driven to its finish by key presses, and a
# first session from the main menu to a garage purchase by input events alone.
if(OFFROAD_BUILD_DESKTOP AND OFFROAD_WINDOW_TESTS)
  add_executable(desktop_finish_tests ${CMAKE_CURRENT_LIST_DIR}/desktop/LevelFinishTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop/JourneyWindowTest.cpp)
  target_include_directories(desktop_finish_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/desktop)
  target_compile_definitions(desktop_finish_tests PRIVATE
    OFFROAD_DESKTOP_TEST_ASSETS="${CMAKE_CURRENT_LIST_DIR}/desktop/assets"
    OFFROAD_SHIPPED_ASSETS="${OFFROAD_ASSETS_DIR}"
    OFFROAD_DESKTOP_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/desktop-screenshots")
  target_link_libraries(desktop_finish_tests PRIVATE offroad_desktop offroad_app offroad_warnings GTest::gtest_main)
  # Whole levels on software OpenGL: each test its own display and a generous limit.
  gtest_discover_tests(desktop_finish_tests PROPERTIES TIMEOUT 600 LABELS desktop)
endif()
