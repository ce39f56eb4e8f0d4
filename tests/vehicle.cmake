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

# Driving on the real physics layer, through a whole game on the tests' own scenes.
function(add_vehicle_game_test name)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vehicle/ OUTPUT_VARIABLE sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  target_compile_definitions(${name} PRIVATE OFFROAD_SOURCE_ASSETS="${OFFROAD_ASSETS_DIR}")
  target_link_libraries(${name} PRIVATE offroad_app offroad_warnings GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()
add_vehicle_game_test(vehicle_drive_tests DrivingTest.cpp RandomDrivingTest.cpp)
# Counts every operator new of the binary, so it stands alone.
add_vehicle_game_test(vehicle_alloc_tests StepAllocationTest.cpp)
target_link_libraries(vehicle_alloc_tests PRIVATE offroad_counting_allocator)
