/*
 * Runs the bay as a short sequence: a "Player" collider entering shows the indicator, frames spent
 * inside fill it, and a full indicator starts a delayed completion. The indicator's fill amount is
 * itself the timer, so without an image nothing fills. isInParkingPosition gates the filling,
 * while isReadyTostartParking latches; once it is set, leaving the bay no longer stops the
 * completion.
 */
#include "play/FinalPositionScript.h"

#include "camera/ChaseCamera.h"
#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "play/GameplayScript.h"
#include "play/LifterHanlderScript.h"

int FinalPositionScript::PassengerCount = 0;

void FinalPositionScript::reflect(TypeBuilder<FinalPositionScript>& t) {
    t.field("isInParkingPosition", &FinalPositionScript::isInParkingPosition)
        .field("isReadyTostartParking", &FinalPositionScript::isReadyTostartParking)
        .field("parkingImage", &FinalPositionScript::parkingImage)
        .field("isPassengerIsInTheBus", &FinalPositionScript::isPassengerIsInTheBus)
        .operation("DoorOpenButtonClicked", &FinalPositionScript::DoorOpenButtonClicked)
        .operation("ActivateParking", &FinalPositionScript::ActivateParking)
        .operation("DriveBusAgain", &FinalPositionScript::DriveBusAgain);
}
OFFROAD_REFLECT(FinalPositionScript)

void FinalPositionScript::onFirstFrame() {
    // Static, so without this reset the value would carry over from the previous run.
    PassengerCount = 0;
    isPassengerIsInTheBus = false;
    isInParkingPosition = false;
    isReadyTostartParking = false;
    HelpText = scene().find("HelpText");
    if (SceneNode* help = present(HelpText, "HelpText")) help->setActive(false);
}

void FinalPositionScript::showIndicator(bool shown) {
    if (ImageWidget* image = present(parkingImage, "parkingImage")) image->node().setActive(shown);
    if (SceneNode* help = present(HelpText, "HelpText")) help->setActive(shown);
}

void FinalPositionScript::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    isInParkingPosition = true;
    showIndicator(true);
}

// Leaving throws away a partial fill, so the next entry starts again from 0.
void FinalPositionScript::onTriggerLeave(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    isInParkingPosition = false;
    if (ImageWidget* image = present(parkingImage, "parkingImage")) image->setFillAmount(0);
    showIndicator(false);
}

void FinalPositionScript::onFrame() {
    if (!isInParkingPosition) return;
    ImageWidget* image = present(parkingImage, "parkingImage");
    if (!image || isReadyTostartParking) return;
    // The fill grows by the frame time, so it takes about one second in total: at 0.02 s a frame,
    // some 50 frames. The completion starts on the frame after it reaches 1, because this branch
    // returns.
    if (image->fillAmount() < 1) {
        // Without a lift or its lifter node the fill stands still, as it does with the lift up. A
        // height of exactly 1.2 still counts as up.
        LifterHanlderScript* lift = present(scene().findFirstActive<LifterHanlderScript>(), "LifterHanlderScript");
        SceneNode* lifter = lift ? present(lift->lifter, "lifter") : nullptr;
        // While the lift is up the fill neither grows nor resets.
        if (lifter && lifter->localPosition().y < kMaxLiftHeight)
            image->setFillAmount(image->fillAmount() + services().clock->deltaTime());
        return;
    }
    ActivateParking();
}

void FinalPositionScript::ActivateParking() {
    if (SceneNode* help = HelpText.get()) help->setActive(false);
    if (ImageWidget* image = present(parkingImage, "parkingImage")) image->setFillAmount(0);
    // The fill is back at 0 by now, so this flag is what keeps onFrame from filling again and
    // starting a second completion.
    isReadyTostartParking = true;
    // The level hears of the finish now, at the start of the delay, and not when the dialog is
    // due.
    if (GameplayScript* level = scene().findFirstActive<GameplayScript>()) level->finishStarted();
    SceneNode* cameraNode = scene().find("Main Camera");
    auto* camera = cameraNode ? cameraNode->getComponent<ChaseCamera>() : nullptr;
    if (present(camera, "Main Camera")) camera->GameCompleted();
    // Called by name: the string is the operation name registered in reflect.
    invoke("DriveBusAgain", kCompleteDelay);
}

void FinalPositionScript::DriveBusAgain() {
    isPassengerIsInTheBus = true;
    if (GameplayScript* gameplay = present(scene().findFirstActive<GameplayScript>(), "GameplayScript"))
        gameplay->ShowGameComplete();
}
