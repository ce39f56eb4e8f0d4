add_executable(lint_tests ${CMAKE_CURRENT_LIST_DIR}/app/LintTest.cpp)
target_compile_definitions(lint_tests PRIVATE OFFROAD_LINT="$<TARGET_FILE:offroad-lint>"
                           OFFROAD_SIM="$<TARGET_FILE:offroad-sim>"
                           LINT_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/app/lint_assets")
target_include_directories(lint_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lint_tests PRIVATE offroad_warnings GTest::gtest_main)
add_dependencies(lint_tests offroad-lint offroad-sim)
gtest_discover_tests(lint_tests)
