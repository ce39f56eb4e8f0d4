# The garage vehicles on the proving ground, and the steering wheel through the UI system.
add_executable(garage_vehicle_tests
  ${CMAKE_CURRENT_LIST_DIR}/vehicles/GarageVehiclesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicles/SteeringWheelPointerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicles/VehicleClassTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehicles/VehicleStatsFileTest.cpp
)
target_include_directories(garage_vehicle_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(garage_vehicle_tests PRIVATE OFFROAD_SOURCE_ASSETS="${OFFROAD_ASSETS_DIR}")
target_link_libraries(garage_vehicle_tests PRIVATE offroad_vehicle_stats offroad_warnings GTest::gtest_main)
gtest_discover_tests(garage_vehicle_tests DISCOVERY_TIMEOUT 30)
