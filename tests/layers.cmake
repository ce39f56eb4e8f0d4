# Game code stays on its side of platform/: a game source that includes engine, desktop or app
# code fails this test, naming the file and line.
# A configure error names the Debian package to install: scripts/setup.sh installs each one.
add_test(NAME Setup.InstallsEveryPackageTheConfigureAsksFor
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layers/CheckSetupPackages.cmake)
add_test(NAME Layers.GameCodeIncludesOnlyPlatformAndGameHeaders
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layers/CheckGameIncludes.cmake)
