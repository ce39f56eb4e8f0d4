# The front-end screens on their shipped scenes, headless, with the real store, UI and adverts.
add_executable(frontend_tests
  ${CMAKE_CURRENT_LIST_DIR}/frontend/MainMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frontend/GarageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frontend/LevelSelectionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frontend/PurchaseScreensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frontend/ShippedScenesTest.cpp
)
target_include_directories(frontend_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(frontend_tests PRIVATE OFFROAD_ASSETS_DIR="${OFFROAD_ASSETS_DIR}")
# The level cards read the levels' par times, so every game component is linked.
target_link_libraries(frontend_tests PRIVATE offroad_app offroad_warnings GTest::gtest_main)
gtest_discover_tests(frontend_tests)

# The same flows through the headless runner as a program.
add_executable(frontend_runner_tests ${CMAKE_CURRENT_LIST_DIR}/frontend/RunnerFlowTest.cpp)
target_include_directories(frontend_runner_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(frontend_runner_tests PRIVATE OFFROAD_ASSETS_DIR="${OFFROAD_ASSETS_DIR}"
                           OFFROAD_SIM="$<TARGET_FILE:offroad-sim>")
target_link_libraries(frontend_runner_tests PRIVATE nlohmann_json::nlohmann_json offroad_warnings GTest::gtest_main)
add_dependencies(frontend_runner_tests offroad-sim)
gtest_discover_tests(frontend_runner_tests)

# Counts heap allocations, so it runs in a program of its own.
add_executable(frontend_alloc_tests ${CMAKE_CURRENT_LIST_DIR}/frontend/FrameAllocationTest.cpp)
target_include_directories(frontend_alloc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(frontend_alloc_tests PRIVATE OFFROAD_ASSETS_DIR="${OFFROAD_ASSETS_DIR}")
target_link_libraries(frontend_alloc_tests PRIVATE offroad_counting_allocator offroad_app offroad_warnings GTest::gtest_main)
gtest_discover_tests(frontend_alloc_tests)
