#pragma once
// Where a recording meets the vehicle: reading what reaches it before a physics step, putting
// that back for a re-simulation, and sampling its drawn state after the step.

#include "replay/Recording.h"

class CarController;
class InputState;

/// What the vehicle will read in the coming step.
DriveInput captureDriveInput(const InputState& input, const CarController& car);
/// Makes the coming step read `drive` and nothing else (the re-simulation's only input).
void applyDriveInput(const DriveInput& drive, InputState& input, CarController& car);
StateSample sampleVehicle(const CarController& car);
