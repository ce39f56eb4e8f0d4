# offroad_game: every game subsystem that exists, for executables and integration tests.
add_library(offroad_game INTERFACE)
foreach(objlib IN ITEMS offroad_vehicle offroad_play offroad_camera offroad_frontend offroad_replay offroad_progress)
  if(TARGET ${objlib})
    get_target_property(kind ${objlib} TYPE)
    if(kind STREQUAL "OBJECT_LIBRARY")
      target_sources(offroad_game INTERFACE $<TARGET_OBJECTS:${objlib}>)
    endif()
    target_link_libraries(offroad_game INTERFACE ${objlib})
  endif()
endforeach()
foreach(lib IN ITEMS offroad_physics offroad_ui offroad_ads offroad_store offroad_core)
  if(TARGET ${lib})
    target_link_libraries(offroad_game INTERFACE ${lib})
  endif()
endforeach()

# GameSetup and the runner's pieces, shared by both executables and the tests.
add_library(offroad_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunnerScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunnerExtensions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunVerifier.cpp
)
target_compile_definitions(offroad_app PRIVATE OFFROAD_ASSETS_DIR="${OFFROAD_ASSETS_DIR}")
target_link_libraries(offroad_app PUBLIC offroad_game PRIVATE offroad_warnings)
