# How long each level takes to load: headless cold and warm beside the JSON reading's share,
# and with --window the 3D view's first frame after the load.
add_executable(level_load_bench ${CMAKE_CURRENT_LIST_DIR}/level_load_bench.cpp)
target_link_libraries(level_load_bench PRIVATE offroad_app offroad_warnings)
if(OFFROAD_BUILD_DESKTOP)
  target_include_directories(level_load_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/desktop)
  target_compile_definitions(level_load_bench PRIVATE OFFROAD_LEVEL_LOAD_WINDOW)
  target_link_libraries(level_load_bench PRIVATE offroad_desktop)
endif()
