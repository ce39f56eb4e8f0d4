#pragma once
// The garage's vehicles drawn from their 3D models, so the garage, the level and the adverts
// show the same vehicle: "vehicle_N" turns on a stage, redrawn each time it is shown;
// "vehicle_icon_N" is drawn once, from the front quarter. N is the roster's order. The parts
// come from the vehicle's prefab (its MeshRenderers, the wheels where its wheel colliders sit).

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "desktop/PictureLibrary.h"
#include "desktop/SceneRenderer.h"

class AssetLibrary;
class RenderTarget;

class VehicleStage : public PictureSource {
public:
    static constexpr int kVehicles = 8;
    static constexpr float kTurnDegreesPerSecond = 30.0f;

    VehicleStage(AssetLibrary& assets, SceneRenderer& renderer);
    ~VehicleStage() override;

    bool takes(std::string_view name) override;
    const Picture& draw(std::string_view name) override;
    /// The parts of roster vehicle `n` (1 … 8); empty when its prefab cannot be read.
    const Portrait& portrait(int n);

private:
    struct Shown {
        std::unique_ptr<RenderTarget> target;
        Picture picture;
        bool live = false;
        bool drawn = false;
    };
    AssetLibrary& assets_;
    SceneRenderer& renderer_;
    std::array<std::unique_ptr<Portrait>, kVehicles> portraits_;
    std::map<std::string, Shown, std::less<>> shown_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};
