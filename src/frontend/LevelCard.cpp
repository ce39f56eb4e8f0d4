/*
 * Fills the card once, on its first frame, from the stored progress; nothing here refreshes it
 * afterwards. The level and the selected vehicle together name the best time, the level's par
 * times turn that time into a medal, and the medal decides the picture's colour and the heading
 * above the time.
 */
#include "frontend/LevelCard.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "frontend/TimeText.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"
#include "play/ParTimes.h"

namespace {
struct MedalLook {
    const char* name;
    Color color;
};
/// Named as well as coloured, so the medal reads for any colour vision.
MedalLook lookOf(Medal medal) {
    switch (medal) {
        case Medal::Gold: return {"Gold", {0.95f, 0.72f, 0.1f, 1}};
        case Medal::Silver: return {"Silver", {0.6f, 0.64f, 0.7f, 1}};
        case Medal::Bronze: return {"Bronze", {0.8f, 0.5f, 0.25f, 1}};
        // Falls through to the empty name and default colour, which are not seen because the card
        // hides the picture when there is no medal.
        case Medal::None: break;
    }
    return {"", {}};
}
}  // namespace

void LevelCard::reflect(TypeBuilder<LevelCard>& t) {
    t.field("level", &LevelCard::level)
        .field("Best", &LevelCard::Best)
        .field("Completed", &LevelCard::Completed)
        .field("Medal", &LevelCard::Medal);
}
OFFROAD_REFLECT(LevelCard)

void LevelCard::onFirstFrame() {
    ImageWidget* medalImage = present(Medal, "Medal");
    // With a stored total of 4, levels 1 to 3 carry the mark while level 4 is open without it. A
    // missing picture or mark ends the setup here, before the text is written.
    if (!medalImage || !setShown(Completed, "Completed", level <= levelsCompleted(store()))) return;
    int vehicle = store().getInt(kSelectedBus, kSelectedBusDefault);
    int best = store().getInt(bestTimeKey(level, vehicle), kBestTimeDefault);
    const ParTimes* pars = scene().findFirstActive<ParTimes>();
    // Without par times for the level the medal stays None, and a stored best is still shown under
    // the plain heading.
    const ParTime* par = pars ? pars->forLevel(level) : nullptr;
    ::Medal medal = par && best > 0 ? medalFor(*par, best) : ::Medal::None;
    bool unlocked = isLevelUnlocked(store(), level);
    medalImage->node().setActive(unlocked && medal != ::Medal::None);
    medalImage->color = lookOf(medal).color;
    if (!unlocked) {
        setText(Best, "Best", "");  // the lock marker says what opens it
    } else if (best > 0) {
        char time[kTimerTextCapacity];
        // The store keeps ms and the formatter takes seconds: 83450 is passed as 83.45.
        formatMinuteSeconds(best / 1000.0, time);
        std::string heading = medal == ::Medal::None ? "Best time" : std::string(lookOf(medal).name) + " medal";
        setText(Best, "Best", heading + "\n" + time);
    } else {
        setText(Best, "Best", "No best time\nyet");
    }
}
