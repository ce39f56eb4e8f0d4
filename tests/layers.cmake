# Game code stays on its side of platform/: a game source that includes engine, desktop or app
# code fails this test, naming the file and line.
add_test(NAME Layers.GameCodeIncludesOnlyPlatformAndGameHeaders
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layers/CheckGameIncludes.cmake)
