# What recording a level run costs per physics step, and that it allocates nothing.
add_executable(recording_bench ${CMAKE_CURRENT_LIST_DIR}/recording_bench.cpp)
target_link_libraries(recording_bench PRIVATE offroad_counting_allocator offroad_app offroad_warnings benchmark::benchmark)
