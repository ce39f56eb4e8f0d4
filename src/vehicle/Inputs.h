#pragma once
// The driver's commands for one physics step: on-screen controls on a phone build, the
// keyboard axes otherwise; plus the drive-train toggles and the brake request.

#include "platform/TypeInfo.h"

class CarController;

struct Inputs {
    float xAxis = 0;       ///< −1 full left … +1 full right, this step
    float yAxis = 0;       ///< −1 full backwards … +1 full forwards, this step
    float direction = 0;   ///< sign of yAxis: +1, 0 or −1
    float raceValue = 0;   ///< raw pedal value (already negated in reverse mode)
    float steerValue = 0;  ///< raw steering value from the on-screen control or the tilt
    bool isHandBrake = false;
    static void reflect(RecordBuilder<Inputs>& b);

    void Main(CarController& controller);

private:
    // Key state seen by the last step: a held key toggles once, on the step after its press.
    bool awdKeyDown_ = false;
    bool absKeyDown_ = false;
};
