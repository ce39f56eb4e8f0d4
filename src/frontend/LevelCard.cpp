#include "frontend/LevelCard.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"
#include "frontend/TimeText.h"

void LevelCard::reflect(TypeBuilder<LevelCard>& t) {
    t.field("level", &LevelCard::level).field("Best", &LevelCard::Best).field("Completed", &LevelCard::Completed);
}
OFFROAD_REFLECT(LevelCard)

void LevelCard::onFirstFrame() {
    if (!setShown(Completed, "Completed", level <= levelsCompleted(store()))) return;
    int vehicle = store().getInt(kSelectedBus, kSelectedBusDefault);
    int best = store().getInt(bestTimeKey(level, vehicle), kBestTimeDefault);
    if (!isLevelUnlocked(store(), level)) {
        setText(Best, "Best", "");  // the lock marker says what opens it
    } else if (best > 0) {
        char time[kTimerTextCapacity];
        formatMinuteSeconds(best / 1000.0, time);
        setText(Best, "Best", std::string("Best time\n") + time);
    } else {
        setText(Best, "Best", "No best time\nyet");
    }
}
