add_executable(core_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/RecorderComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/MomentsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/TimeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/SceneFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/MathTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/LogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/AssertTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/ExampleTest.cpp
  ${CMAKE_SOURCE_DIR}/docs/examples/Spinner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/AllocationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/core/AnimatorTest.cpp
)
target_include_directories(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/docs/examples)
target_compile_definitions(core_tests PRIVATE OFFROAD_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/docs/examples")
target_link_libraries(core_tests PRIVATE offroad_counting_allocator offroad_core offroad_warnings GTest::gtest_main)
gtest_discover_tests(core_tests)
