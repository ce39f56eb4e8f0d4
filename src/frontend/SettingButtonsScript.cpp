/*
 * Keeps two buttons in step with the stored music setting, showing the one that would change it.
 * The first frame reads the setting; each switch handler writes it and then swaps the buttons.
 */
#include "frontend/SettingButtonsScript.h"

#include "frontend/ProgressKeys.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"

void SettingButtonsScript::reflect(TypeBuilder<SettingButtonsScript>& t) {
    t.field("musicOn", &SettingButtonsScript::musicOn)
        .field("musicoff", &SettingButtonsScript::musicoff)
        .operation("MusciOnButtonClicked", &SettingButtonsScript::MusciOnButtonClicked)
        .operation("MusciOffButtonClicked", &SettingButtonsScript::MusciOffButtonClicked)
        .operation("QuitButtonClicked", &SettingButtonsScript::QuitButtonClicked);
}
OFFROAD_REFLECT(SettingButtonsScript)

void SettingButtonsScript::onFirstFrame() {
    // Any value but 0 and 1 leaves both buttons as the scene has them.
    int music = store().getInt(kMusicStatus, kMusicStatusDefault);
    if (music != 0 && music != 1) return;
    // With music at 1, musicOn is hidden and musicoff shown; with 0 it is the reverse.
    if (setShown(musicOn, "musicOn", music == 0)) setShown(musicoff, "musicoff", music == 1);
}

void SettingButtonsScript::MusciOnButtonClicked() {
    // Written before the buttons change, so the choice is kept even if a button node is missing.
    store().setInt(kMusicStatus, 1);
    if (setShown(musicOn, "musicOn", false)) setShown(musicoff, "musicoff", true);
}

void SettingButtonsScript::MusciOffButtonClicked() {
    store().setInt(kMusicStatus, 0);
    if (setShown(musicOn, "musicOn", true)) setShown(musicoff, "musicoff", false);
}

void SettingButtonsScript::QuitButtonClicked() { quit(); }
