#pragma once
// An ordinary parking bay (on the bay's trigger volume). Holding the vehicle in the bay fills
// the indicator in 1 s of game time; the vehicle is then snapped into the bay and frozen until
// three passengers have reached the arrival volume, when it is released and the bay removed.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

class ImageWidget;

class ParkingPositionScript : public Component {
    OFFROAD_COMPONENT(ParkingPositionScript)
public:
    static constexpr int kPassengersPerStop = 3;

    bool isInParkingPosition = false;
    bool isReadyTostartParking = false;  ///< filled and snapped in
    Handle<ImageWidget> parkingImage;    ///< the fill indicator
    std::vector<Handle<SceneNode>> Buses;  ///< vehicle nodes to snap and freeze, each with a body
    static int PassengerCount;           ///< passengers arrived at the current stop (all bays share it)
    bool isPassengerIsInTheBus = false;  ///< released after the passengers boarded
    /// The bay that opens once this one is served. A level's bays open one after another, so
    /// the shared passenger count never releases a bay whose stop nobody has served.
    Handle<SceneNode> nextBay;

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(SceneNode& other) override;
    void onTriggerLeave(SceneNode& other) override;

private:
    void ActivateParking();
    void DriveBusAgain();
};
