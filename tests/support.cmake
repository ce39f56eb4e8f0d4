# What the test programs share, each compiled once: the whole-game fixture, the counting
# allocator (it replaces operator new, so only the allocation tests link it), and the
# precompiled header of the heavy third-party and standard headers that every test program
# reuses (tests/CMakeLists.txt hands it on).
add_library(offroad_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/play/GameFixture.cpp)
target_include_directories(offroad_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(offroad_test_support PUBLIC offroad_app GTest::gtest PRIVATE nlohmann_json::nlohmann_json offroad_warnings)
target_precompile_headers(offroad_test_support PRIVATE
  <gtest/gtest.h> <nlohmann/json.hpp>
  <algorithm> <cmath> <filesystem> <fstream> <functional> <map> <memory> <random> <sstream>
  <string> <unordered_map> <variant> <vector>
)

# Every test program links it: an assertion that fires fails the running test.
add_library(offroad_test_asserts OBJECT ${CMAKE_CURRENT_LIST_DIR}/support/TestAsserts.cpp)
target_link_libraries(offroad_test_asserts PRIVATE offroad_core GTest::gtest offroad_warnings)

add_library(offroad_counting_allocator STATIC ${CMAKE_CURRENT_LIST_DIR}/support/CountingAllocator.cpp)
target_include_directories(offroad_counting_allocator PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(offroad_counting_allocator PRIVATE offroad_warnings)
