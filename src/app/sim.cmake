# offroad-sim, the headless runner. Sources named *Option.cpp add runner flags.
file(GLOB offroad_sim_options CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Option.cpp)
add_executable(offroad-sim ${CMAKE_CURRENT_LIST_DIR}/offroad_sim.cpp ${offroad_sim_options})
target_link_libraries(offroad-sim PRIVATE offroad_app offroad_warnings)
