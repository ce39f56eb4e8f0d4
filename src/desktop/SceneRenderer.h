#pragma once
// The 3D view: draws the loaded scene from its camera node ("Main Camera", else the first
// active CameraView). Order: the sun's shadow map (casters only), meshes, terrain (mostly
// hidden behind the meshes, so drawn after them), the sky where nothing else is, then the
// blended light glows and smoke. It only reads the scene; bodies are drawn between their
// last two step poses.

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "desktop/DesktopWindow.h"
#include "desktop/Frustum.h"
#include "desktop/GpuMesh.h"
#include "desktop/Mat4.h"
#include "desktop/ParticleField.h"
#include "desktop/Scenery.h"
#include "desktop/SkyLooks.h"
#include "desktop/WheelEffects.h"

#include <string_view>

#include "platform/Visuals.h"

class GlProgram;
class MeshBatches;
class ModelLibrary;
class Scene;
class SceneNode;
class RenderTarget;
class ShadowMap;
class TerrainCache;

/// The 3D view's passes, for timing them.
enum class RenderPass { Setup, Shadow, Meshes, Terrain, Sky, Blended, Upscale, Count };

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;     ///< mesh instances drawn
    int terrainTriangles = 0;
    int particles = 0;  ///< sprites drawn (smoke and glows)
    bool hasCamera = false;
    /// ms per pass, measured only with OFFROAD_PASS_TIMING=1 in the environment (wall clock) or
    /// =cpu (the process's CPU time, rasteriser threads included, which a busy machine does not
    /// stretch): each pass then waits for the GL to finish, which costs the frame some overlap.
    std::array<float, static_cast<size_t>(RenderPass::Count)> passMs{};
};

/// One part of a portrait: a model's batch (SceneRenderer::findModel), or a primitive when
/// the batch is −1, placed in the vehicle's frame.
struct PortraitPart {
    int batch = -1;
    MeshShape shape = MeshShape::Box;
    Mat4 world;
    Color color{1, 1, 1, 1};
    float emissive = 0;
};

/// What a portrait shows: its parts, the box they fill and the ground they stand on.
struct Portrait {
    std::vector<PortraitPart> parts;
    Vec3 centre;       ///< of the parts' bounds, vehicle frame
    float radius = 1;  ///< m, of a sphere round `centre` holding them
    float floor = 0;   ///< m, the ground under the wheels
};

class SceneRenderer {
public:
    /// Needs a current GL context; models are read from `modelFolder` as scenes name them.
    explicit SceneRenderer(std::filesystem::path modelFolder = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the 3D view into the current framebuffer. `blend` places bodies between their
    /// last two steps (StepBlend); `dt` is the frame's scaled time (smoke).
    void render(Scene& scene, float blend, WindowSize window, float dt);
    /// The camera of the last frame (the audio listener); false without one.
    bool lastCamera(Vec3& position, Quat& rotation) const;
    /// Drops what belonged to the previous scene (terrain meshes, smoke).
    void sceneChanged();
    const RenderStats& stats() const { return stats_; }
    /// Draws `portrait` turned by `yaw` degrees on a round stage, seen from the front quarter,
    /// into `target` at `size` (transparent round it, rows from the top as pictures are).
    /// Done between frames' 3D views; the window's framebuffer is bound again after.
    void renderPortrait(const Portrait& portrait, float yaw, RenderTarget& target, WindowSize size);
    /// The batch drawing `node` of model `file`, or −1 (see ModelLibrary).
    int findModel(std::string_view file, std::string_view node);
    /// Model files and nodes that could not be drawn so far (each reported once in the log).
    size_t modelFailures() const;
    /// The 3D view's resolution as a share of the window's (0.25 … 1); the UI is not scaled.
    void setRenderScale(float scale);
    /// The player's own view of a camera that follows the vehicle: further back, higher, wider.
    struct ViewAdjust {
        float distance = 0;   ///< m further back along the view
        float height = 0;     ///< m higher, still looking at the same point
        float fovOffset = 0;  ///< degrees added to the field of view
        bool operator==(const ViewAdjust&) const = default;
    };
    void setViewAdjust(const ViewAdjust& adjust) { adjust_ = adjust; }
    float cameraShake = 1.0f;  ///< 0 … 1: how much a landing shakes the view
    bool colourBlindSafe = false;  ///< the checkpoint arrow in the colour-blind-safe hue

private:
    struct Camera {
        Vec3 position;
        Quat rotation;
        float fov = 60, nearClip = 0.3f, farClip = 1000;
        Color clear;
    };
    /// What a view's passes share.
    struct View {
        Mat4 viewProj;
        Frustum frustum;
        float aspect = 1;
    };
    /// Projects `cam` onto `viewport` (upside down when `flipped`), aims the sun's shadow at
    /// `shadowFocus`, sorts the frame's meshes into the passes and sets the depth and culling.
    View prepareView(const Camera& cam, WindowSize viewport, Vec3 shadowFocus, bool flipped);
    void collect(const SceneNode& node, const Mat4& parentWorld, float blend);
    bool findCamera(Scene& scene, float blend, Camera& out) const;
    void addScenery(Vec3 camera);
    void drawShadowPass();
    void setLighting(const GlProgram& p, const Mat4& viewProj, const Camera& cam) const;
    void drawOpaque(const Mat4& viewProj, const Camera& cam, const Frustum& view);
    void drawSky(const Camera& cam, float aspect);
    void drawSprites(const Mat4& viewProj, const Camera& cam);
    void drawMarks(const Mat4& viewProj, const Camera& cam);
    float fogDensity(const Camera& cam) const;
    /// With pass timing on: finishes the GL's work and books the time since the last mark.
    void endPass(RenderPass pass);
    double passClockMs() const;

    Lighting lighting_;
    const SkyLook* look_ = nullptr;  ///< this scene's time of day and weather, if it has its own
    bool lookChosen_ = false;
    std::unique_ptr<GlProgram> meshProgram_, terrainProgram_, sunlitTerrainProgram_, depthProgram_, skyProgram_, spriteProgram_, markProgram_;
    std::unique_ptr<ShadowMap> shadow_;
    std::unique_ptr<TerrainCache> terrain_;
    std::unique_ptr<MeshBatches> meshes_;
    std::unique_ptr<ModelLibrary> models_;
    std::unique_ptr<RenderTarget> target_;
    float renderScale_ = 1.0f;
    ViewAdjust adjust_;
    bool courseFound_ = false;  ///< the terrain knows this scene's course
    /// Near and far model batches of each SceneryKind; −2 until looked up.
    std::array<std::array<int, 2>, static_cast<size_t>(SceneryKind::Count)> sceneryBatches_{{{-2, -2}, {-2, -2}, {-2, -2}}};
    float cloudTime_ = 0;       ///< s, drifts the clouds
    enum class PassClock { Off, Wall, Cpu } passClock_ = PassClock::Off;
    double passStartMs_ = 0;
    GpuMesh spriteQuad_;
    GpuMesh skyDome_;
    uint32_t spriteBuffer_ = 0, groundTexture_ = 0;
    std::vector<ParticleSprite> smoke_, glows_;
    ParticleField particles_;
    WheelEffects wheelEffects_;
    std::vector<MarkVertex> markVertices_;
    uint32_t markVao_ = 0, markBuffer_ = 0;
    const SceneNode* playerBody_ = nullptr;  ///< the driven vehicle this frame
    RenderStats stats_;
    Camera lastCamera_;
};
