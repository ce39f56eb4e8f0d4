# The progress store on SQLite, and the game's progress keys on it.
add_executable(store_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/store/SqliteSettingsStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/store/DataDirTest.cpp
)
target_include_directories(store_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(store_tests PRIVATE offroad_store offroad_warnings GTest::gtest_main)
gtest_discover_tests(store_tests)

add_executable(progress_tests
  ${CMAKE_CURRENT_LIST_DIR}/frontend/ProgressStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/CountingAllocator.cpp
)
target_include_directories(progress_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(progress_tests PRIVATE offroad_progress offroad_store offroad_warnings GTest::gtest_main)
gtest_discover_tests(progress_tests)
