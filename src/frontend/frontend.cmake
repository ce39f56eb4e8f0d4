# The front-end screens: garage, vehicle screens, level selection, main menu and settings.
add_library(offroad_frontend STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FrontendComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectedVehiclePicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenuScriptNew.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenuAnimationScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingButtonsScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuMusic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnvironmentHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HorizontalScrollSnapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VehicleStatTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GarageStatBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusSelectionScriptNew.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestBusScriptHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelSelectionScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelSelectionScriptScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelSelectScript.cpp
)
target_link_libraries(offroad_frontend PUBLIC offroad_platform offroad_game_headers offroad_play offroad_progress
                      INTERFACE $<LINK_ONLY:offroad_ui> $<LINK_ONLY:offroad_core> PRIVATE offroad_warnings)
