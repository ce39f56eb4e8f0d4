# The UI runtime (layout, hit testing, buttons, scroll views, pointer events) and the local
# advert service.
add_executable(ui_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/ui/CallLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/ui/UiLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/ui/UiInputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/ui/UiFocusTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/ads/LocalAdServiceTest.cpp
)
target_include_directories(ui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ui_tests PRIVATE offroad_ui offroad_ads offroad_core offroad_warnings GTest::gtest_main)
gtest_discover_tests(ui_tests)
