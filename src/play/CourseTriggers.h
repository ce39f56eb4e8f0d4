#pragma once
// The trigger volumes a course is built from. Each reacts when a collider enters its volume and
// tests the tag of the node that carries the entering collider.
//   PointHandler          a checkpoint: advances the chain, re-aims the arrow, removes itself
//   finish                starts the vehicle's finish sequence (until the complete dialog shows)
//   ColliderForGameOver   a volume on the vehicle: touching "Ground", or lying on its side, fails the run
//   ColliderHandler       the vehicle entering fails the run, for the volume's `cause`
//   GameEnd               the vehicle entering fails the run and freezes the vehicle's body

#include "platform/Component.h"
#include "play/LevelPlay.h"

class PointHandler : public Component {
    OFFROAD_COMPONENT(PointHandler)
public:
    void onTriggerEnter(SceneNode& other) override;
};

class finish : public Component {
    OFFROAD_COMPONENT(finish)
public:
    void onTriggerEnter(SceneNode& other) override;
};

class ColliderForGameOver : public Component {
    OFFROAD_COMPONENT(ColliderForGameOver)
public:
    static constexpr float kSideUp = 0.34f;     ///< height of the vehicle's up axis at 70 degrees from upright
    static constexpr float kSideSeconds = 3;    ///< s it may lie there before the run is lost
    void onTriggerEnter(SceneNode& other) override;
    void onPhysicsStep() override;

private:
    float onSideFor_ = 0;  ///< s
};

class ColliderHandler : public Component {
    OFFROAD_COMPONENT(ColliderHandler)
public:
    FailCause cause = FailCause::Fell;  ///< what the fail dialog says: water, a fall, …
    void onTriggerEnter(SceneNode& other) override;
};

class GameEnd : public Component {
    OFFROAD_COMPONENT(GameEnd)
public:
    void onTriggerEnter(SceneNode& other) override;
};
