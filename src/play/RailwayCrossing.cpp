/*
 * Enables a train's animation and sound when an object tagged "Player" enters the trigger, and
 * separately opens two barriers on request. The two classes share no state in code; each holds its
 * own sound handle.
 */
#include "play/RailwayCrossing.h"

#include "platform/Feedback.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void MoveTrain::reflect(TypeBuilder<MoveTrain>& t) {
    t.field("train", &MoveTrain::train).field("trainSound", &MoveTrain::trainSound);
}
OFFROAD_REFLECT(MoveTrain)

void MoveTrain::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    if (AnimatorHandle* animation = present(train, "train")) animation->setEnabled(true);
    if (SoundEmitter* sound = present(trainSound, "trainSound")) sound->setEnabled(true);
}

void OpenBarrier::reflect(TypeBuilder<OpenBarrier>& t) {
    t.field("phatak1", &OpenBarrier::phatak1)
        .field("phatak2", &OpenBarrier::phatak2)
        .field("trainSound", &OpenBarrier::trainSound)
        .operation("openGates", &OpenBarrier::openGates)
        .operation("disableTrain", &OpenBarrier::disableTrain);
}
OFFROAD_REFLECT(OpenBarrier)

void OpenBarrier::openGates() {
    if (AnimatorHandle* a = present(phatak1, "phatak1")) a->setEnabled(true);
    if (AnimatorHandle* b = present(phatak2, "phatak2")) b->setEnabled(true);
    // The delayed call goes by name, so this string must stay equal to the operation name
    // registered in reflect, or the sound is not switched off.
    invoke("disableTrain", kSoundOffDelay);
}

void OpenBarrier::disableTrain() {
    if (SoundEmitter* sound = present(trainSound, "trainSound")) sound->setEnabled(false);
}
