add_executable(app_tests ${CMAKE_CURRENT_LIST_DIR}/app/RunnerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/app/JourneyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/NavigationRunnerTest.cpp)
target_include_directories(app_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(app_tests PRIVATE OFFROAD_SIM="$<TARGET_FILE:offroad-sim>"
                           OFFROAD_JOURNEY_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/app/journey/loop.txt")
target_link_libraries(app_tests PRIVATE offroad_warnings GTest::gtest_main)
add_dependencies(app_tests offroad-sim)
gtest_discover_tests(app_tests)

# The game in process: its lifetime and its tables of components.
add_executable(app_game_tests ${CMAKE_CURRENT_LIST_DIR}/app/GameLifetimeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/app/ComponentTablesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/RunnerOptionsTest.cpp)
target_compile_definitions(app_game_tests PRIVATE OFFROAD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(app_game_tests PRIVATE offroad_app offroad_warnings GTest::gtest_main)
gtest_discover_tests(app_game_tests)
