#include "replay/ReplayComponents.h"

#include "platform/Reflect.h"
#include "replay/GhostButtons.h"
#include "replay/ReplayPlayer.h"
#include "replay/RunTimesPanel.h"
#include "replay/TelemetryPage.h"

// One row per component class; a class missing here is "unknown" to every scene file.
void registerReplayComponents() {
    registerComponent<GhostButtons>();
    registerComponent<ReplayPlayer>();
    registerComponent<RunTimesPanel>();
    registerComponent<TelemetryPage>();
}
