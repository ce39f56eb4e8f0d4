# One physics step of the jeep on a 257×257 heightfield: our wheel model on Bullet against
# Bullet's own raycast vehicle on the same terrain and body, in alternating blocks; prints the
# ratio and how our step grows with the number of vehicles.
add_executable(physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_include_directories(physics_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(physics_bench PRIVATE physics_test_rigs offroad_warnings)
