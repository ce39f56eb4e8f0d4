#pragma once
// The railway crossing: the train starts when the player arrives, the barriers open on a cue.
//   MoveTrain    trigger volume: the vehicle entering starts the train and its sound
//   OpenBarrier  `openGates` runs both barrier animations and stops the train sound 3 s later

#include "platform/Component.h"
#include "platform/Handle.h"

class AnimatorHandle;
class SoundEmitter;

class MoveTrain : public Component {
    OFFROAD_COMPONENT(MoveTrain)
public:
    Handle<AnimatorHandle> train;
    Handle<SoundEmitter> trainSound;

    void onTriggerEnter(SceneNode& other) override;
};

class OpenBarrier : public Component {
    OFFROAD_COMPONENT(OpenBarrier)
public:
    static constexpr float kSoundOffDelay = 3.0f;  ///< s of game time after the gates open

    Handle<AnimatorHandle> phatak1, phatak2;
    Handle<SoundEmitter> trainSound;

    void openGates();

private:
    void disableTrain();
};
