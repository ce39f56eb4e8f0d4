# Game code (vehicle, play, camera, frontend) sees only platform/ headers and the other game
# folders: fails, naming each file and line, when a game source includes engine, desktop or
# app code, or a library only the engine may use.
#   cmake -DSOURCE_DIR=<repository> -P CheckGameIncludes.cmake
set(forbidden [=[#[ \t]*include[ \t]*["<]((engine|desktop|app)/[^">]*|bt[^">]*|Bullet[^">]*|sqlite3[^">]*|SDL[^">]*|GL/[^">]*|nlohmann/[^">]*)[">]]=])
set(offences "")
foreach(dir IN ITEMS vehicle play camera frontend)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${dir}/*.h" "${SOURCE_DIR}/src/${dir}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        string(APPEND offences "\n  ${name}:${number}: ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "game code reaches past platform/:${offences}")
endif()
message(STATUS "game code includes only platform/ and game headers")
