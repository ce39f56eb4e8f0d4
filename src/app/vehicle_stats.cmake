# The vehicle proving ground: measurements of the garage vehicles on real physics, shared by
# the offroad-vehicle-stats table printer and the vehicle tests.
add_library(offroad_vehicle_stats STATIC ${CMAKE_CURRENT_LIST_DIR}/VehicleStats.cpp)
target_link_libraries(offroad_vehicle_stats PUBLIC offroad_app PRIVATE offroad_warnings)
add_executable(offroad-vehicle-stats ${CMAKE_CURRENT_LIST_DIR}/vehicle_stats.cpp)
target_link_libraries(offroad-vehicle-stats PRIVATE offroad_vehicle_stats offroad_warnings)
