# Progress keys and the values carried between scenes.
add_library(offroad_progress STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProgressKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameConstants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeText.cpp
)
target_link_libraries(offroad_progress PUBLIC offroad_platform offroad_game_headers PRIVATE offroad_warnings)
