# offroad-lint: checks every shipped scene for what the loader cannot see.
add_executable(offroad-lint
  ${CMAKE_CURRENT_LIST_DIR}/level_lint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LintRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LintFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LintCourse.cpp
)
target_link_libraries(offroad-lint PRIVATE offroad_app offroad_vehicle_stats offroad_warnings)
