/*
 * Cycles through four nodes by a repeating call: each call hides them all, shows the one
 * currentImg names and moves currentImg on. The order is 1, 2, 3, 4 and back to 1.
 */
#include "frontend/MainMenuAnimationScript.h"

#include "platform/Reflect.h"

void MainMenuAnimationScript::reflect(TypeBuilder<MainMenuAnimationScript>& t) {
    t.field("img1", &MainMenuAnimationScript::img1)
        .field("img2", &MainMenuAnimationScript::img2)
        .field("img3", &MainMenuAnimationScript::img3)
        .field("img4", &MainMenuAnimationScript::img4)
        .operation("playAnimation", &MainMenuAnimationScript::playAnimation)
        .operation("HideAll", &MainMenuAnimationScript::HideAll);
}
OFFROAD_REFLECT(MainMenuAnimationScript)

void MainMenuAnimationScript::onFirstFrame() {
    resetTimeScale();
    currentImg = 1;
    // The zero delay asks for the first picture at once instead of after a full interval.
    invokeRepeating("playAnimation", 0.0f, kSlideSeconds);
}

void MainMenuAnimationScript::playAnimation() {
    HideAll();
    const Handle<SceneNode>* pictures[] = {&img1, &img2, &img3, &img4};
    static constexpr const char* kNames[] = {"img1", "img2", "img3", "img4"};
    // A missing picture returns before currentImg moves, so the next call tries the same one
    // again.
    if (currentImg >= 1 && currentImg <= 4 && !setShown(*pictures[currentImg - 1], kNames[currentImg - 1], true))
        return;
    currentImg = currentImg >= 4 ? 1 : currentImg + 1;
}

void MainMenuAnimationScript::HideAll() {
    setShown(img1, "img1", false);
    setShown(img2, "img2", false);
    setShown(img3, "img3", false);
    setShown(img4, "img4", false);
}
