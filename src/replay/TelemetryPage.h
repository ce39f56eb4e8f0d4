#pragma once
// After the run: speed, rpm, gear, throttle, brake and wheel slip over the distance driven,
// drawn as column plots with the checkpoints marked, over the best run's in grey where there
// is one. Opened from the complete dialog; Back returns to it.

#include "platform/Component.h"
#include "platform/Handle.h"

class SceneNode;
struct Recording;

class TelemetryPage : public Component {
    OFFROAD_COMPONENT(TelemetryPage)
public:
    static constexpr int kColumns = 140;  ///< columns across each plot

    Handle<SceneNode> Page;     ///< the page, shown while open
    Handle<SceneNode> Plots;    ///< where the columns go
    Handle<SceneNode> Results;  ///< the dialog to return to

    void ShowTelemetry();
    void HideTelemetry();

    void onFirstFrame() override;

private:
    void plot(const Recording& run, float across, const float (&color)[4], float width);
    void mark(const Recording& run, float across);
};
