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
)
target_include_directories(progress_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(progress_tests PRIVATE offroad_counting_allocator offroad_progress offroad_store offroad_warnings GTest::gtest_main)
gtest_discover_tests(progress_tests)

# Syscall-level tests: a store program run under an LD_PRELOAD shim that logs, kills at, or
# fails each write, sync and rename of the progress folder.
add_library(store_syscall_shim SHARED ${CMAKE_CURRENT_LIST_DIR}/engine/store/SyscallShim.c)
target_link_libraries(store_syscall_shim PRIVATE ${CMAKE_DL_LIBS})
add_executable(store_driver ${CMAKE_CURRENT_LIST_DIR}/engine/store/store_driver.cpp)
target_link_libraries(store_driver PRIVATE offroad_store offroad_warnings)
add_executable(store_syscall_tests ${CMAKE_CURRENT_LIST_DIR}/engine/store/StoreSyscallTest.cpp)
target_include_directories(store_syscall_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(store_syscall_tests PRIVATE
  STORE_DRIVER="$<TARGET_FILE:store_driver>" STORE_SHIM="$<TARGET_FILE:store_syscall_shim>")
add_dependencies(store_syscall_tests store_driver store_syscall_shim)
target_link_libraries(store_syscall_tests PRIVATE SQLite::SQLite3 offroad_warnings GTest::gtest_main)
gtest_discover_tests(store_syscall_tests)
