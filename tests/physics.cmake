# Physics: bodies, colliders, events, queries, the hitch and the wheel model, on real Bullet.
add_library(physics_test_rigs STATIC ${CMAKE_CURRENT_LIST_DIR}/engine/physics/VehicleRig.cpp)
target_include_directories(physics_test_rigs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(physics_test_rigs PUBLIC offroad_physics PRIVATE offroad_warnings)

add_executable(physics_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/BodiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/WheelModelTest.cpp
)
target_link_libraries(physics_tests PRIVATE physics_test_rigs offroad_warnings GTest::gtest_main)
gtest_discover_tests(physics_tests)
