# Cameras, the vehicle roster and the control schemes, on the whole game.
add_executable(camera_tests
  ${CMAKE_CURRENT_LIST_DIR}/camera/ChaseCameraTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera/HelperCamerasTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera/ControlSchemeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera/RosterTest.cpp
)
target_include_directories(camera_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(camera_tests PRIVATE offroad_test_support offroad_app offroad_warnings GTest::gtest_main)
gtest_discover_tests(camera_tests DISCOVERY_TIMEOUT 30)
