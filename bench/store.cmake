add_executable(store_bench ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp)
target_include_directories(store_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(store_bench PRIVATE offroad_store offroad_progress offroad_warnings benchmark::benchmark)
