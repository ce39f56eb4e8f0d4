# Vehicle simulation. The logic tests run the drive train on the physics stand-in, so each rule
# is checked on exact wheel and body states.
add_executable(vehicle_logic_tests
  ${CMAKE_CURRENT_LIST_DIR}/vehicle/PhysicsStandIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicle/DriveTrainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicle/InputsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicle/FeedbackTest.cpp
)
target_include_directories(vehicle_logic_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vehicle_logic_tests PRIVATE offroad_vehicle offroad_core offroad_warnings GTest::gtest_main)
gtest_discover_tests(vehicle_logic_tests)
