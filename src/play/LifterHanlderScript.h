#pragma once
// The vehicle lift, raised and lowered by two held buttons. Its local height, kept within
// 1.16 … 3.9, gates the final parking bay. Each roster vehicle carries its own lift; a scene
// lists them all in `vehicleLifters`, so whichever vehicle the player drives, its lift moves.
//   LifterHanlderScript  the lift's behaviour
//   lifterHandlerScript  a placeholder of the same family with no behaviour

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

class LifterHanlderScript : public Component {
    OFFROAD_COMPONENT(LifterHanlderScript)
public:
    static constexpr float kMinHeight = 1.16f;  ///< m, local height of the lowered lift
    static constexpr float kMaxHeight = 3.9f;   ///< m, local height of the raised lift
    static constexpr float kRate = 0.5f;        ///< m/s of game time

    Handle<SceneNode> lifter;   ///< the node that moves; vehicles 1 and 2 bring their own
    Handle<SceneNode> Lifter1;  ///< the lift of vehicle 1
    Handle<SceneNode> Lifter2;  ///< the lift of vehicle 2
    float speed = 0;            ///< set to 2 on the first frame; not used
    Handle<SceneNode> position; ///< declared; not used
    bool moveUp = false;        ///< the raise button is held
    bool moveDown = false;      ///< the lower button is held
    std::vector<Handle<SceneNode>> vehicleLifters;  ///< the lift of vehicle 1 … 8, in garage order

    void TouchDownToUpLift() { moveUp = true; }
    void TouchUpToUpLift() { moveUp = false; }
    void TouchDownToDownLift() { moveDown = true; }
    void TouchupToDawnLift() { moveDown = false; }

    void onFirstFrame() override;
    void onFrame() override;
};

class lifterHandlerScript : public Component {
    OFFROAD_COMPONENT(lifterHandlerScript)
};
