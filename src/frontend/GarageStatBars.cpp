/*
 * Draws the centred vehicle's figures as gliding bars with texts. ready() checks the table and
 * widgets before either frame method touches them, and onFrame() reads the garage's minbuttonNum
 * without changing it.
 */
#include "frontend/GarageStatBars.h"

#include <algorithm>

#include "frontend/HorizontalScrollSnapTest.h"
#include "frontend/VehicleStatTable.h"
#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"

void GarageStatBars::reflect(TypeBuilder<GarageStatBars>& t) {
    t.field("table", &GarageStatBars::table)
        .field("panel", &GarageStatBars::panel)
        .field("labels", &GarageStatBars::labels)
        .field("bars", &GarageStatBars::bars)
        .field("values", &GarageStatBars::values);
}
OFFROAD_REFLECT(GarageStatBars)

const VehicleStatTable* GarageStatBars::ready() {
    const VehicleStatTable* t = present(table, "table");
    if (!t || !present(panel, "panel")) return nullptr;
    // Sizes are compared first because the loops index all three lists up to kVehicleStatCount.
    if (labels.size() != kVehicleStatCount || bars.size() != kVehicleStatCount || values.size() != kVehicleStatCount)
        return nullptr;
    for (size_t i = 0; i < kVehicleStatCount; ++i)
        if (!present(labels[i], "labels") || !present(bars[i], "bars") || !present(values[i], "values")) return nullptr;
    return t;
}

void GarageStatBars::onFirstFrame() {
    const VehicleStatTable* t = ready();
    if (!t) return;
    panel->setActive(t->usable());
    for (size_t i = 0; i < kVehicleStatCount; ++i) {
        labels[i]->setText(VehicleStatTable::kLabels[i]);
        bars[i]->setFillAmount(0);
    }
}

void GarageStatBars::onFrame() {
    const HorizontalScrollSnapTest* garage = node().getComponent<HorizontalScrollSnapTest>();
    const VehicleStatTable* t = garage ? ready() : nullptr;
    if (!t || !t->usable()) return;
    auto index = static_cast<size_t>(std::max(garage->minbuttonNum, 0));
    // At 1/60 s this is about 0.13, so a bar at 0 heading for 0.6 moves to 0.08. The cap at 1
    // stops a long frame from overshooting.
    float glide = std::min(kGlideRate * services().clock->unscaledDeltaTime(), 1.0f);
    for (size_t i = 0; i < kVehicleStatCount; ++i) {
        auto stat = static_cast<VehicleStat>(i);
        ImageWidget& bar = *bars[i];
        bar.setFillAmount(bar.fillAmount() + (t->share(index, stat) - bar.fillAmount()) * glide);
        if (shown_ != garage->minbuttonNum) values[i]->setText(t->text(index, stat));
    }
    // Stored after the loop, so one change of index rewrites all the texts; the initial -1 makes
    // the first pass write them.
    shown_ = garage->minbuttonNum;
}
