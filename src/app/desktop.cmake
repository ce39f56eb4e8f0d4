# offroad, the desktop game.
if(TARGET offroad_desktop)
  add_executable(offroad ${CMAKE_CURRENT_LIST_DIR}/offroad_main.cpp)
  target_compile_definitions(offroad PRIVATE OFFROAD_VERSION="${PROJECT_VERSION}")
  target_link_libraries(offroad PRIVATE offroad_desktop offroad_app offroad_warnings)
endif()
