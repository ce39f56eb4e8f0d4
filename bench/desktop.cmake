# Frame time of the desktop game at 1280×720 on software OpenGL with two threads.
if(OFFROAD_BUILD_DESKTOP)
  add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp ${CMAKE_SOURCE_DIR}/tests/desktop/TestDriver.cpp)
  target_include_directories(frame_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/desktop)
  target_compile_definitions(frame_bench PRIVATE OFFROAD_DESKTOP_TEST_ASSETS="${CMAKE_SOURCE_DIR}/tests/desktop/assets")
  target_link_libraries(frame_bench PRIVATE offroad_desktop offroad_app offroad_warnings benchmark::benchmark)
endif()
