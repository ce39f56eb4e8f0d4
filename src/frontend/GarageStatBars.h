#pragma once
// The garage's stat bars: for the vehicle at the strip's centre, each figure the garage
// compares (VehicleStatTable) as a bar filled by how it compares with the best of the garage,
// its name, and the measured figure beside it. The bars glide to a new vehicle's figures.
// Sits beside the garage's own component on the "Garage" node and follows its current index.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

class ImageWidget;
class TextLabel;
class VehicleStatTable;

class GarageStatBars : public Component {
    OFFROAD_COMPONENT(GarageStatBars)
public:
    Handle<VehicleStatTable> table;
    Handle<SceneNode> panel;                 ///< hidden when the table is unusable
    std::vector<Handle<TextLabel>> labels;   ///< one per figure, in VehicleStat order
    std::vector<Handle<ImageWidget>> bars;   ///< filled horizontally
    std::vector<Handle<TextLabel>> values;

    static constexpr float kGlideRate = 8.0f;  ///< 1/s, fraction of the way a bar closes per second

    void onFirstFrame() override;
    void onFrame() override;

private:
    /// The table when it and every widget are there; else nullptr (after one log line).
    const VehicleStatTable* ready();
    int shown_ = -1;  ///< index whose figures the texts show
};
