# The desktop game: unit tests of its parts, and window tests on a private X display.
if(OFFROAD_BUILD_DESKTOP)
  set(desktop_test_dir ${CMAKE_CURRENT_LIST_DIR}/desktop)

  add_executable(desktop_unit_tests
    ${desktop_test_dir}/InputTest.cpp
    ${desktop_test_dir}/SettingsTest.cpp
    ${desktop_test_dir}/GeometryTest.cpp
    ${desktop_test_dir}/EffectsTest.cpp
    ${desktop_test_dir}/AudioDeviceTest.cpp
    ${desktop_test_dir}/ScreenLayoutTest.cpp
    ${desktop_test_dir}/ControlsTest.cpp
    ${desktop_test_dir}/ModelFileTest.cpp
    ${desktop_test_dir}/SkyLooksTest.cpp
  )
  target_include_directories(desktop_unit_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(desktop_unit_tests PRIVATE OFFROAD_SHIPPED_ASSETS="${OFFROAD_ASSETS_DIR}")
  target_link_libraries(desktop_unit_tests PRIVATE offroad_desktop offroad_app offroad_warnings nlohmann_json::nlohmann_json GTest::gtest_main)
  gtest_discover_tests(desktop_unit_tests)
endif()
if(OFFROAD_BUILD_DESKTOP AND OFFROAD_WINDOW_TESTS)
  add_executable(desktop_window_tests
    ${desktop_test_dir}/TestDriver.cpp
    ${desktop_test_dir}/WindowTest.cpp
    ${desktop_test_dir}/LooksTest.cpp
    ${desktop_test_dir}/ProcessTest.cpp
  )
  target_include_directories(desktop_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${desktop_test_dir})
  target_compile_definitions(desktop_window_tests PRIVATE
    OFFROAD_DESKTOP_TEST_ASSETS="${desktop_test_dir}/assets"
    OFFROAD_SHIPPED_ASSETS="${OFFROAD_ASSETS_DIR}"
    OFFROAD_DESKTOP_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/desktop-screenshots"
    OFFROAD_BINARY="$<TARGET_FILE:offroad>"
    OFFROAD_VERSION_TEXT="${PROJECT_VERSION}")
  target_link_libraries(desktop_window_tests PRIVATE offroad_counting_allocator offroad_desktop offroad_app offroad_warnings GTest::gtest_main)
  add_dependencies(desktop_window_tests offroad)
  # Software rendering is slow: each window test gets its own display and a generous limit.
  gtest_discover_tests(desktop_window_tests PROPERTIES TIMEOUT 300 LABELS desktop)
endif()
