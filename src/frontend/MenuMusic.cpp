/*
 * Compares the stored switch with the node's sound every frame and calls play or stop only when
 * the two disagree, so a track already playing is not started again.
 */
#include "frontend/MenuMusic.h"

#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"

void MenuMusic::reflect(TypeBuilder<MenuMusic>&) {}
OFFROAD_REFLECT(MenuMusic)

void MenuMusic::onFrame() {
    SoundEmitter* music = node().getComponent<SoundEmitter>();
    if (!present(music, "a SoundEmitter on its node")) {
        setEnabled(false);  // said once, not every frame
        return;
    }
    bool on = store().getInt(kMusicStatus, kMusicStatusDefault) != 0;
    if (on && !music->isPlaying()) music->play();
    if (!on && music->isPlaying()) music->stop();
}
