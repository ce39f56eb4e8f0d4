/*
 * Turns the stored vehicle number into one of eight node handles on the first frame, activates
 * that node and records it in `selectedBus`. A number outside the range activates nothing.
 */
#include "camera/BusSelectedScript.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"

namespace {
constexpr Handle<SceneNode> BusSelectedScript::* kBuses[] = {
    &BusSelectedScript::bus1, &BusSelectedScript::bus2, &BusSelectedScript::bus3, &BusSelectedScript::bus4,
    &BusSelectedScript::bus5, &BusSelectedScript::bus6, &BusSelectedScript::bus7, &BusSelectedScript::bus8,
};
}  // namespace

void BusSelectedScript::reflect(TypeBuilder<BusSelectedScript>& t) {
    t.field("bus1", &BusSelectedScript::bus1)
        .field("bus2", &BusSelectedScript::bus2)
        .field("bus3", &BusSelectedScript::bus3)
        .field("bus4", &BusSelectedScript::bus4)
        .field("bus5", &BusSelectedScript::bus5)
        .field("bus6", &BusSelectedScript::bus6)
        .field("bus7", &BusSelectedScript::bus7)
        .field("bus8", &BusSelectedScript::bus8)
        .field("selectedBus", &BusSelectedScript::selectedBus);
}
OFFROAD_REFLECT(BusSelectedScript)

void BusSelectedScript::onFirstFrame() {
    // Comes before the range check so that the time scale is restored even when the stored number
    // is rejected.
    services().clock->setTimeScale(1);
    int vehicle = services().store->getInt(kSelectedBus, kSelectedBusDefault);
    if (vehicle < 1 || vehicle > kVehicleCount) return;
    // Vehicle numbers start at 1 and the table at 0: vehicle 3 reads `kBuses[2]`, which is `bus3`.
    // The table needs an entry for each number up to `kVehicleCount`.
    Handle<SceneNode>& slot = this->*kBuses[vehicle - 1];
    if (SceneNode* bus = present(slot, "bus")) {
        bus->setActive(true);
        selectedBus = bus;
    }
}
