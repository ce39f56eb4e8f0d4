# A library the game needs and the configure did not find stops it with the Debian package to
# install; scripts/setup.sh installs every package named here (the test Setup.* checks that).
function(offroad_require found package)
  if(NOT ${found})
    message(FATAL_ERROR "${package} is missing: apt-get install ${package} (scripts/setup.sh installs them all)")
  endif()
endfunction()
