/*
 * On its first frame, reads the stored current level, writes it into the title and activates the
 * matching child node, leaving the other children as the scene has them.
 */
#include "frontend/LevelSelectScript.h"

#include <string>

#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"

void LevelSelectScript::reflect(TypeBuilder<LevelSelectScript>& t) {
    t.field("LevelsParent", &LevelSelectScript::LevelsParent).field("LevelText", &LevelSelectScript::LevelText);
}
OFFROAD_REFLECT(LevelSelectScript)

void LevelSelectScript::onFirstFrame() {
    int level = store().getInt(kCurrentLevel, kCurrentLevelDefault);
    if (!setText(LevelText, "LevelText", "Level " + std::to_string(level))) return;
    SceneNode* parent = present(LevelsParent, "LevelsParent");
    if (!parent) return;
    // Level 3 takes child 2. The test for 1 or more comes before the cast, since a level of 0
    // would otherwise become a huge index.
    SceneNode* content = level >= 1 ? parent->child(static_cast<size_t>(level - 1)) : nullptr;
    if (!content) {
        logWarning("LevelSelectScript on '", node().name(), "': no content for level ", level);
        return;
    }
    content->setActive(true);
}
