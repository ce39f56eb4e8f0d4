# Physics: bodies, colliders, events, queries, the hitch and the wheel model, on real Bullet.
add_library(physics_test_rigs STATIC ${CMAKE_CURRENT_LIST_DIR}/engine/physics/VehicleRig.cpp)
target_include_directories(physics_test_rigs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(physics_test_rigs PUBLIC offroad_physics PRIVATE offroad_warnings)

add_executable(physics_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/EventRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/BodiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/EventsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/QueriesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/ValidationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/HitchJointTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/GuardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/WheelModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/WheelFuzzTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/RowSpeedsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/TerrainGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/SurfaceTest.cpp
)
target_link_libraries(physics_tests PRIVATE physics_test_rigs offroad_warnings GTest::gtest_main)
gtest_discover_tests(physics_tests)

# Counts every allocation of the binary (operator new and Bullet's), so it stands alone.
add_executable(physics_alloc_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/physics/AllocationTest.cpp
)
target_link_libraries(physics_alloc_tests PRIVATE offroad_counting_allocator physics_test_rigs offroad_warnings GTest::gtest_main)
gtest_discover_tests(physics_alloc_tests)
