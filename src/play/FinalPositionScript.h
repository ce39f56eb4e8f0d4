#pragma once
// The final parking bay: it fills only while the vehicle's lift is lowered (below 1.2), then
// turns the camera into its completion view and completes the level 3 s later.

#include "platform/Component.h"
#include "platform/Handle.h"

class ImageWidget;

class FinalPositionScript : public Component {
    OFFROAD_COMPONENT(FinalPositionScript)
public:
    static constexpr float kMaxLiftHeight = 1.2f;  ///< m, local height the lift must be below
    static constexpr float kCompleteDelay = 3.0f;  ///< s of game time from parked to complete

    bool isInParkingPosition = false;
    bool isReadyTostartParking = false;  ///< filled; the completion has started
    Handle<ImageWidget> parkingImage;    ///< the fill indicator
    static int PassengerCount;           ///< passengers arrived at the final bay; not read
    bool isPassengerIsInTheBus = false;  ///< set when the level completes; not read
    Handle<SceneNode> HelpText;          ///< found by name on the first frame

    void DoorOpenButtonClicked() {}

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(SceneNode& other) override;
    void onTriggerLeave(SceneNode& other) override;

private:
    void ActivateParking();
    void DriveBusAgain();
    void showIndicator(bool shown);
};
