# Progress keys and the values carried between scenes.
add_library(offroad_progress STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProgressKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameConstants.cpp
)
target_include_directories(offroad_progress PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(offroad_progress PRIVATE offroad_warnings)
