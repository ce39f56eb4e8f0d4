#pragma once
/// Puts the vehicle components in the registry scene files create components from.
void registerVehicleComponents();
