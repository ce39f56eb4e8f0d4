#pragma once
// The level's vehicle roster: every roster vehicle is inactive in the scene, and when enabled
// the manager activates the one stored under "SelectedBus". There is no switching during a
// level; the keys and the camera reference are configuration only.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"

class CarController;
class CameraDefault;

class OffRoadVehicleManager : public Component {
    OFFROAD_COMPONENT(OffRoadVehicleManager)
public:
    std::vector<Handle<CarController>> vehicles;  ///< position i holds vehicle number i + 1
    int defaultVehicle = 0;                       ///< index activated: "SelectedBus" − 1
    Key previousVehicleKey = Key::PageUp;
    Key nextVehicleKey = Key::PageDown;
    Key alternateNextVehicleKey = Key::Tab;
    Handle<CameraDefault> cameraController;
    bool overrideVehicleComponents = true;
    int m_currentVehicleIdx = -1;
    Handle<CarController> m_currentVehicle;

    void onEnable() override;
};
