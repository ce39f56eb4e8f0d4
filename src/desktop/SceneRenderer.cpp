/*
 * Turns the scene tree into a picture once per frame and draws vehicle portraits with the same
 * parts. render() picks the camera, lets collect() and addScenery() fill the shared mesh batches,
 * glow list, particles, wheel effects and terrain, and has prepareView() sort the batches for
 * camera and sun. The shadow, opaque, sky and blended passes then run in that order, each relying
 * on the depth and culling state the one before restored. Texture unit 0 holds the shadow map for
 * the lit programs and unit 1 the noise texture. renderPortrait() clears and refills the same
 * batches, so it must not run inside render().
 */
#include "desktop/SceneRenderer.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string>

#include <GL/glew.h>

#include "desktop/GlProgram.h"
#include "desktop/MeshBatches.h"
#include "desktop/ModelLibrary.h"
#include "desktop/RenderTarget.h"
#include "desktop/SafeColours.h"
#include "desktop/SceneShaders.h"
#include "desktop/ShadowMap.h"
#include "desktop/TerrainCache.h"
#include "engine/physics/PhysicsBodyAccess.h"
#include "platform/Colliders.h"
#include "platform/Feedback.h"
#include "platform/PhysicsBody.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Visuals.h"
#include "platform/WheelSim.h"

namespace {

constexpr float kGlowBaseSize = 0.35f;    ///< m, a light's glow at intensity 0
constexpr float kGlowSizePerUnit = 0.07f; ///< m of glow per unit of intensity
// Intensity at which a glow's alpha reaches 1. The sprite's size is not capped with it: a light at
// 16 is as opaque as one at 8, but 1.47 m wide instead of 0.91 m.
constexpr float kMaxLightIntensity = 8.0f;
constexpr std::string_view kArrowNode = "Arrow";  ///< the checkpoint arrow's model node
constexpr Color kNoCameraClear{0.10f, 0.13f, 0.18f, 1};  ///< behind menus without a 3D view
constexpr Vec2 kCloudDrift{0.0011f, 0.0005f};              ///< cloud texture per second
constexpr float kSceneryFadeFrom = 150.0f;  ///< m: trees shrink away from here …
constexpr float kSceneryFar = 190.0f;       ///< m … and are gone here, deep in the fog

// GLSL wants #version ahead of any other code, so each helper puts it first and the pieces follow
// in the order they depend on one another. withShadow() slips its defines in before the shared
// chunk, so they hold for the chunk and for main.
std::string withFog(const char* main) { return std::string("#version 330 core\n") + scene_shaders::kFog + main; }
std::string withLighting(const char* main) { return withFog(scene_shaders::kLighting) + main; }
std::string withShadow(const char* main, const char* defines = "") {
    return std::string("#version 330 core\n") + defines + scene_shaders::kShadow + main;
}

/// Grey value noise that tiles, for the ground's detail.
uint32_t makeGroundTexture() {
    constexpr int kSize = 256;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    Random random(0x9e0d);
    std::vector<float> total(kSize * kSize, 0.0f);
    float weight = 0;
    // Five octaves, from 8 to 128 cells across the texture, each weighing 0.6 of the one before.
    // The weights add up to about 2.31, and dividing by that sum later makes each texel a weighted
    // mean of lattice values.
    for (int cells = 8, octave = 0; cells <= 128; cells *= 2, ++octave) {
        std::vector<float> lattice(static_cast<size_t>(cells * cells));
        for (float& v : lattice) v = random.unit();
        float amp = std::pow(0.6f, static_cast<float>(octave));
        weight += amp;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Texel to lattice position: x = 100 with 8 cells gives fx = 3.125, so x0 = 3 and
                // tx = 0.125. The smoothstep below turns that into about 0.043, which flattens the
                // slope at lattice points and hides the grid.
                float fx = static_cast<float>(x) * cells / kSize, fy = static_cast<float>(y) * cells / kSize;
                int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                // The modulo is what makes the texture tile: at x = 255 with 8 cells, x0 is 7 and
                // its right neighbour 8 wraps to 0, the column the next repeat starts with.
                auto at = [&](int xi, int yi) { return lattice[static_cast<size_t>((yi % cells) * cells + xi % cells)]; };
                float v = std::lerp(std::lerp(at(x0, y0), at(x0 + 1, y0), tx), std::lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
                total[static_cast<size_t>(y * kSize + x)] += v * amp;
            }
    }
    // Grey in RGBA: the software rasteriser reads four-byte texels fastest.
    for (size_t i = 0; i < total.size(); ++i) {
        auto v = static_cast<uint8_t>(std::clamp(total[i] / weight, 0.0f, 1.0f) * 255);
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = v;
        pixels[i * 4 + 3] = 255;
    }
    // The caller takes over the texture name; the renderer keeps it in groundTexture_ and its
    // destructor deletes it. The texture stays bound to the active unit on return.
    uint32_t tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

/// Directions round the camera from a little below the horizon to the zenith, fine enough
/// that the per-vertex sky and cloud placement look smooth.
MeshData buildSkyDome() {
    constexpr int kAround = 32, kRings = 12;
    constexpr float kLowest = -0.35f;  ///< rad below the horizon, under any hill's silhouette
    MeshData m;
    for (int r = 0; r <= kRings; ++r) {
        // Ring 0 lies at −0.35 rad and ring 12 at the zenith, about 0.16 rad apart. Each ring has
        // 33 vertices, the last on top of the first, so the index loop needs no wrap-around.
        float elevation = kLowest + (kPi * 0.5f - kLowest) * static_cast<float>(r) / kRings;
        for (int a = 0; a <= kAround; ++a) {
            float azimuth = 2 * kPi * static_cast<float>(a) / kAround;
            Vec3 d{std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)};
            m.vertices.push_back({d, -d, {1, 1, 1, 1}, {}});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            // With 33 vertices to a ring, r = 1 and a = 2 give i = 35 and up = 68, hence the
            // triangles 35, 68, 36 and 36, 68, 69. Their winding does not matter, as drawSky()
            // switches culling off.
            auto i = static_cast<uint32_t>(r * (kAround + 1) + a), up = i + kAround + 1;
            m.indices.insert(m.indices.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    return m;
}

/// The node's body while the world simulates it.
const PhysicsBody* bodyOf(const SceneNode& node) {
    // Null covers a missing body, a disabled one and one without a physics record. Callers then
    // fall back on the node's own transform or go on to its parent.
    const PhysicsBody* b = node.getComponent<PhysicsBody>();
    return b && b->enabled() && PhysicsBodyAccess::record(*b) ? b : nullptr;
}

// glUniform calls write to the program in use, so the program must be made current before these
// two. The colour version drops alpha.
void setVec3(int loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. meshes_
// must stay declared before models_, which is handed a reference to it here and is also destroyed
// first. The two terrain programs share their sources and differ by the SUN_SHADOW define alone.
SceneRenderer::SceneRenderer(std::filesystem::path modelFolder)
    : meshProgram_(std::make_unique<GlProgram>("mesh", withLighting(scene_shaders::kMeshVertex), withShadow(scene_shaders::kMeshFragment))),
      terrainProgram_(std::make_unique<GlProgram>("terrain", withLighting(scene_shaders::kTerrainVertex),
                                                  withShadow(scene_shaders::kTerrainFragment, "#define SUN_SHADOW\n"))),
      sunlitTerrainProgram_(std::make_unique<GlProgram>("sunlit terrain", withLighting(scene_shaders::kTerrainVertex),
                                                        withShadow(scene_shaders::kTerrainFragment))),
      depthProgram_(std::make_unique<GlProgram>("depth", scene_shaders::kDepthVertex, scene_shaders::kDepthFragment)),
      skyProgram_(std::make_unique<GlProgram>("sky", scene_shaders::kSkyVertex, scene_shaders::kSkyFragment)),
      spriteProgram_(std::make_unique<GlProgram>("sprite", scene_shaders::kSpriteVertex, scene_shaders::kSpriteFragment)),
      markProgram_(std::make_unique<GlProgram>("mark", withFog(scene_shaders::kMarkVertex), scene_shaders::kMarkFragment)),
      shadow_(std::make_unique<ShadowMap>()),
      terrain_(std::make_unique<TerrainCache>()),
      meshes_(std::make_unique<MeshBatches>()),
      models_(std::make_unique<ModelLibrary>(std::move(modelFolder), *meshes_)),
      target_(std::make_unique<RenderTarget>()) {
    MeshData quad;
    quad.vertices = {{{-0.5f, 0, -0.5f}, {}, {}, {}}, {{0.5f, 0, -0.5f}, {}, {}, {}},
                     {{0.5f, 0, 0.5f}, {}, {}, {}}, {{-0.5f, 0, 0.5f}, {}, {}, {}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    spriteQuad_.upload(quad);
    glGenBuffers(1, &spriteBuffer_);
    // Per instance 3 + 1 + 4 floats: position, size and colour, as ParticleSprite holds them.
    // drawSprites() uploads the structs as they are, so a change to the struct needs one here too.
    spriteQuad_.setInstanceLayout(spriteBuffer_, 4, {3, 1, 4});
    skyDome_.upload(buildSkyDome());
    markVertices_.reserve(WheelEffects::kMaxMarks * 6);
    glGenVertexArrays(1, &markVao_);
    glGenBuffers(1, &markBuffer_);
    glBindVertexArray(markVao_);
    // glVertexAttribPointer records whichever buffer is bound at that moment, so this bind must
    // come before the attribute calls. drawMarks() later replaces the buffer's storage under the
    // same name, which leaves the recorded layout valid.
    glBindBuffer(GL_ARRAY_BUFFER, markBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MarkVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(MarkVertex), reinterpret_cast<const void*>(offsetof(MarkVertex, alpha)));
    glBindVertexArray(0);
    smoke_.reserve(ParticleField::kCapacity);
    // Also the limit on glows per frame: collect() stops adding once the capacity is reached, so
    // the list does not grow while the scene is walked.
    glows_.reserve(256);
    groundTexture_ = makeGroundTexture();
    // Read once, at construction. Values other than "1" and "cpu", or no variable at all, leave
    // timing off.
    const char* timing = std::getenv("OFFROAD_PASS_TIMING");
    if (timing && std::string_view(timing) == "1") passClock_ = PassClock::Wall;
    if (timing && std::string_view(timing) == "cpu") passClock_ = PassClock::Cpu;
}

void SceneRenderer::endPass(RenderPass pass) {
    // Leaving before glFinish matters, since waiting for the GL here would slow every normal
    // frame. With timing on, each pass starts at the mark the last one set, so a pass without its
    // own call would have its time booked to the next.
    if (passClock_ == PassClock::Off) return;
    glFinish();
    double now = passClockMs();
    stats_.passMs[static_cast<size_t>(pass)] += static_cast<float>(now - passStartMs_);
    passStartMs_ = now;
}

// The zero point differs between the two clocks, so only differences between readings of the same
// clock mean anything. 2 s and 500,000,000 ns of processor time come out as 2500 ms.
double SceneRenderer::passClockMs() const {
    if (passClock_ == PassClock::Cpu) {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The GL context must still be current here, both for these deletions and for the members that
// free their own GL objects afterwards.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteBuffers(1, &markBuffer_);
    glDeleteVertexArrays(1, &markVao_);
    glDeleteTextures(1, &groundTexture_);
}

size_t SceneRenderer::modelFailures() const { return models_->failures(); }

int SceneRenderer::findModel(std::string_view file, std::string_view node) { return models_->find(file, node); }

void SceneRenderer::renderPortrait(const Portrait& portrait, float yaw, RenderTarget& target, WindowSize size) {
    constexpr float kFov = 28.0f, kPitch = 16.0f;
    constexpr Color kStage{0.3f, 0.32f, 0.36f, 1};
    // Remembered because the portrait sets its own viewport; the last line puts this one back.
    GLint window[4];
    glGetIntegerv(GL_VIEWPORT, window);

    // The vehicle turns about its own middle, on a disc a little wider than it is long.
    Mat4 turn = Mat4::trs({}, Quat::euler({0, yaw, 0}), {1, 1, 1}) *
                Mat4::trs({-portrait.centre.x, 0, -portrait.centre.z}, Quat{}, {1, 1, 1});
    meshes_->clear();
    for (const PortraitPart& part : portrait.parts) {
        // The shift to the turning axis applies first, then the yaw. The shift leaves height
        // alone, so the parts still stand on portrait.floor, where the stage is put.
        Mat4 world = turn * part.world;
        if (part.batch >= 0) meshes_->addModel(part.batch, world, part.color, part.emissive, true);
        else meshes_->add(part.shape, world, part.color, part.emissive, true);
    }
    float stage = portrait.radius * 2.1f;
    // Sunk by half its 0.12 m thickness, which brings the top level with the wheels' ground.
    meshes_->add(MeshShape::Cylinder, Mat4::trs({0, portrait.floor - 0.06f, 0}, Quat{}, {stage, 0.12f, stage}), kStage, 0, false);

    Camera cam;
    cam.fov = kFov;
    cam.nearClip = 0.5f;
    cam.farClip = 200;
    cam.clear = {0, 0, 0, 0};
    // A sphere of this radius exactly fills a 28° view from radius / sin 14°, about 4.13 radii
    // away. The factor 0.8 moves the camera in to about 3.31 radii, or 9.9 m for a radius of 3 m,
    // so the sphere's rim reaches beyond the picture's edge.
    float distance = portrait.radius / std::sin(kFov * kDegToRad * 0.5f) * 0.8f;
    Vec3 look{0, portrait.centre.y - portrait.radius * 0.1f, 0};
    cam.rotation = Quat::euler({kPitch, 180, 0});
    cam.position = look - cam.rotation * Vec3::forward() * distance;
    // Flipped upside down so the texture's first row is the picture's top, as for painted ones.
    View view = prepareView(cam, size, look, true);
    drawShadowPass();
    target.bind(size);
    glViewport(0, 0, size.width, size.height);
    glFrontFace(GL_CCW);  // the flip turns the winding over
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    // Sun and ambient light are those of the scene rendered last, or the defaults before the first
    // one. Fog fades to the black in cam.clear.
    setLighting(*meshProgram_, view.viewProj, cam);
    meshes_->drawView();  // models only: a level's terrain stays out of the picture
    meshes_->clear();

    // Leaves the GL as render() does at its end: no depth test, no culling and counter-clockwise
    // front faces, the last already set above for the flip.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(window[0], window[1], window[2], window[3]);
}

SceneRenderer::View SceneRenderer::prepareView(const Camera& cam, WindowSize viewport, Vec3 shadowFocus, bool flipped) {
    View v;
    // A window of height 0 would otherwise divide by zero.
    v.aspect = static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
    v.viewProj = Mat4::perspective(cam.fov, v.aspect, cam.nearClip, cam.farClip) * Mat4::view(cam.position, cam.rotation);
    // Must come before the frustum is taken from the matrix, so that culling matches the flipped
    // picture. Mirroring one axis reverses the winding on screen, so a caller that asks for it has
    // to set the front face again after this method.
    if (flipped) v.viewProj = Mat4::trs({}, Quat{}, {1, -1, 1}) * v.viewProj;
    v.frustum = Frustum::fromViewProjection(v.viewProj);
    // The shadow map is aimed before the meshes are prepared, because its projection decides which
    // casters they sort in for the shadow pass.
    shadow_->aim(shadowFocus, lighting_.sunDirection);
    // Pixels that 1 m covers at a distance of 1 m. At 1080 pixels and a 60° view this is 540 /
    // 0.577, about 935, so a 2 m object 100 m away is about 19 pixels tall.
    float pixelsPerUnit = static_cast<float>(viewport.height) * 0.5f / std::tan(cam.fov * kDegToRad * 0.5f);
    meshes_->prepare(v.frustum, cam.position, pixelsPerUnit, Frustum::fromViewProjection(shadow_->viewProjection()));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward faces wind clockwise on screen in our left-handed frame
    return v;
}

void SceneRenderer::setRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.25f, 1.0f);
    // Shadows as sharp as the picture they fall on, and no costlier.
    int size = renderScale_ > 0.75f ? ShadowMap::kFullSize : ShadowMap::kReducedSize;
    // Rebuilt only when the size changes, since this allocates GL storage and needs the context. A
    // scale of 0.8 takes the full map, exactly 0.75 the reduced one. Losing the old contents is
    // harmless: the map is drawn afresh for each view.
    if (size != shadow_->size()) shadow_ = std::make_unique<ShadowMap>(size);
}

// The course and the look are merely marked stale; the next render() that finds a camera looks
// them up from the scene it is given. The scenery's model batches stay, as they belong to the
// model library and not to the scene.
void SceneRenderer::sceneChanged() {
    particles_.clear();
    wheelEffects_.clear();
    terrain_->clear();
    courseFound_ = false;
    lookChosen_ = false;
}

void SceneRenderer::collect(const SceneNode& node, const Mat4& parentWorld, float blend) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        const SceneNode& n = *node.child(i);
        // Skips the whole subtree, not just this node, because the recursion sits at the end of
        // the loop body.
        if (!n.activeInHierarchy() || n.isDestroyed()) continue;
        Mat4 world;
        // A simulated body is drawn at its pose between steps, which is in world space, so the
        // parent's matrix is left out and the full world scale is supplied. Children are then
        // placed relative to that drawn pose and move smoothly with it.
        if (const PhysicsBody* body = bodyOf(n)) {
            BodyPose pose = body->interpolatedPose(blend);
            world = Mat4::trs(pose.position, pose.rotation, n.lossyScale());
        } else {
            world = parentWorld * Mat4::trs(n.localPosition(), n.localRotation(), n.localScale());
        }

        const LightSource* light = n.getComponent<LightSource>();
        float lightGlow = light && light->enabled() ? std::clamp(light->intensity / kMaxLightIntensity, 0.0f, 1.0f) : 0.0f;
        if (const MeshRenderer* mr = n.getComponent<MeshRenderer>(); mr && mr->enabled()) {
            float glow = std::max(mr->emissive, lightGlow);
            // A negative result, from a node without a model name or a model that could not be
            // found, falls through to the primitive shape below.
            int model = mr->model.empty()                                 ? -1
                        : colourBlindSafe && mr->modelNode == kArrowNode ? models_->findRecoloured(mr->model, mr->modelNode, signalColours(true).arrow)
                                                                          : models_->find(mr->model, mr->modelNode);
            if (model >= 0) meshes_->addModel(model, world, mr->color, glow, mr->castShadow);
            else meshes_->add(mr->shape, world, mr->color, glow, mr->castShadow);
        }
        if (lightGlow > 0 && glows_.size() < glows_.capacity()) {
            Color c = light->color;
            c.a = lightGlow;
            // Alpha stops at intensity 8 while size goes on growing: intensity 4 gives alpha 0.5
            // and 0.63 m.
            glows_.push_back({world.transformPoint({}), kGlowBaseSize + kGlowSizePerUnit * light->intensity, c});
        }
        if (const ParticleSource* ps = n.getComponent<ParticleSource>(); ps && ps->enabled()) {
            Vec3 origin = world.transformPoint({});
            // Subtracting the origin takes the node's position out of the transformed forward
            // point, and normalising takes out its scale, leaving a pure direction.
            particles_.emit(*ps, origin, (world.transformPoint(Vec3::forward()) - origin).normalized());
        }
        if (const WheelSim* wheel = n.getComponent<WheelSim>(); wheel && wheel->enabled()) {
            // Climbs from the wheel to the nearest simulated body, its vehicle. The null check in
            // the comparison below matters: without it, a wheel with no body would count as the
            // player's whenever there is no player body either.
            const SceneNode* body = &n;
            while (body && !bodyOf(*body)) body = body->parent();
            wheelEffects_.wheel(*wheel, body && body == playerBody_, particles_);
        }
        terrain_->visit(n, world);
        collect(n, world, blend);
    }
}

void SceneRenderer::addScenery(Vec3 camera) {
    // Rows are indexed by SceneryKind and columns by near and far, so the order must follow the
    // enum. The bush uses one node for both distances.
    static constexpr const char* kNodes[][2] = {{"Pine", "PineFar"}, {"Broadleaf", "BroadleafFar"}, {"Bush", "Bush"}};
    if (!terrain_->hasScenery()) return;  // no terrain, no trees: a scene without props.glb is fine
    // −2 means not looked up yet. The lookup runs once for the renderer's lifetime, and a failed
    // one is kept as −1, so a missing model is not searched for every frame.
    if (sceneryBatches_[0][0] == -2)
        for (size_t k = 0; k < sceneryBatches_.size(); ++k)
            for (size_t lod = 0; lod < 2; ++lod) sceneryBatches_[k][lod] = models_->find("props.glb", kNodes[k][lod]);
    terrain_->forEachScenery([&](const SceneryItem& item) {
        const std::array<int, 2>& batch = sceneryBatches_[static_cast<size_t>(item.kind)];
        if (batch[0] < 0) return;
        float d = distance(item.position, camera);
        if (d >= kSceneryFar) return;
        // Full size up to 150 m, then shrinking linearly: at 170 m the share is 20 / 40 = 0.5, so
        // an item of scale 1.2 is drawn at 0.6. Items from 190 m on have already been left out.
        float fade = std::clamp((kSceneryFar - d) / (kSceneryFar - kSceneryFadeFrom), 0.0f, 1.0f) * item.scale;
        meshes_->addModel(batch[0], Mat4::trs(item.position, Quat::euler({0, item.yaw, 0}), {fade, fade, fade}), {1, 1, 1, 1}, 0, true, batch[1]);
    });
}

bool SceneRenderer::findCamera(Scene& scene, float blend, Camera& out) const {
    const CameraView* view = nullptr;
    if (SceneNode* main = scene.find("Main Camera"))
        if (const CameraView* v = main->getComponent<CameraView>(); v && v->enabled()) view = v;
    if (!view) view = scene.findFirstActive<CameraView>();
    if (!view) return false;
    const SceneNode& cam = view->node();
    out.position = cam.position();
    out.rotation = cam.rotation();
    // The limits keep the projection finite: the view angle stays clear of 0 and 180°, the near
    // plane above zero, and the far plane at least 1 m behind it.
    out.fov = std::clamp(view->fieldOfView + adjust_.fovOffset, 5.0f, 170.0f);
    out.nearClip = std::max(view->nearClip, 0.01f);
    out.farClip = std::max(view->farClip, out.nearClip + 1.0f);
    out.clear = view->clearColor;

    // A camera carried by a body moves with the body's drawn pose. A camera that follows the
    // player moves by the player's blend offset, or the vehicle would shake against the view.
    const SceneNode* anchor = nullptr;
    for (const SceneNode* n = &cam; n && !anchor; n = n->parent())
        if (bodyOf(*n)) anchor = n;
    if (anchor) {
        BodyPose drawn = bodyOf(*anchor)->interpolatedPose(blend);
        // The rotation from the body's current pose to its drawn one; the conjugate is the inverse
        // of a unit quaternion. Turning the camera's offset by it keeps the camera rigidly fixed
        // to the body, also while the body spins. Distance and height adjustments are not applied
        // to such a camera, though the field of view offset is.
        Quat toDrawn = drawn.rotation * anchor->rotation().conjugate();
        out.position = drawn.position + toDrawn * (out.position - anchor->position());
        out.rotation = (toDrawn * out.rotation).normalized();
        return true;
    }
    const SceneNode* player = scene.findWithTag("Player");
    while (player && !bodyOf(*player)) player = player->parent();
    if (!player) return true;
    out.position += bodyOf(*player)->interpolatedPose(blend).position - player->position();
    if (adjust_.distance != 0 || adjust_.height != 0) {
        // Back and up from where the game put it, still looking at the point it looked at
        // beside the vehicle.
        Vec3 forward = out.rotation * Vec3::forward();
        // The point on the view axis as far away as the player. For a level camera 8 m from the
        // player, a distance of 2 and a height of 1 leave that point 10 m ahead and 1 m below the
        // new position.
        Vec3 look = out.position + forward * (player->position() - cam.position()).length();
        out.position = out.position - forward * adjust_.distance + Vec3{0, adjust_.height, 0};
        Vec3 along = look - out.position;
        // Too short a vector gives no dependable direction, so the old rotation is kept.
        if (along.length() > 0.1f) out.rotation = Quat::lookRotation(along * (1.0f / along.length()));
    }
    return true;
}

// Both outputs are written even when the result is false; they then hold the last camera drawn
// with, shake included, or the defaults before the first.
bool SceneRenderer::lastCamera(Vec3& position, Quat& rotation) const {
    position = lastCamera_.position;
    rotation = lastCamera_.rotation;
    return stats_.hasCamera;
}

float SceneRenderer::fogDensity(const Camera& cam) const {
    // Density is the inverse of the fog distance, so 200 m gives 0.005 per metre. The clamp needs
    // the lighting's minimum to be above zero and no larger than its maximum.
    return 1.0f / std::clamp(cam.farClip * lighting_.fogShareOfFar, lighting_.minFogDistance, lighting_.maxFogDistance);
}

void SceneRenderer::drawShadowPass() {
    shadow_->begin();
    depthProgram_->use();
    glUniformMatrix4fv(depthProgram_->uniform("uViewProj"), 1, GL_FALSE, shadow_->viewProjection().data());
    // Both faces cast, so thin and open shapes (planes) throw a shadow too.
    glDisable(GL_CULL_FACE);
    stats_.drawCalls += meshes_->drawShadow();
    glEnable(GL_CULL_FACE);
    shadow_->end();
}

// Uniforms belong to a program, so this runs for each lit program before it draws. It leaves the
// program in use, and callers may set further uniforms straight after. Fog takes the camera's
// clear colour, the same one drawSky() uses for the horizon, so distant ground melts into the sky.
void SceneRenderer::setLighting(const GlProgram& p, const Mat4& viewProj, const Camera& cam) const {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    glUniformMatrix4fv(p.uniform("uShadowViewProj"), 1, GL_FALSE, shadow_->viewProjection().data());
    setVec3(p.uniform("uSunDir"), lighting_.sunDirection);
    setColor(p.uniform("uSunColor"), lighting_.sunColor);
    setColor(p.uniform("uSkyAmbient"), lighting_.skyAmbient);
    setColor(p.uniform("uGroundAmbient"), lighting_.groundAmbient);
    setColor(p.uniform("uFogColor"), cam.clear);
    glUniform1f(p.uniform("uFogDensity"), fogDensity(cam));
    setVec3(p.uniform("uCameraPos"), cam.position);
    glUniform1i(p.uniform("uShadowMap"), 0);
}

void SceneRenderer::drawOpaque(const Mat4& viewProj, const Camera& cam, const Frustum& view) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    setLighting(*meshProgram_, viewProj, cam);
    stats_.drawCalls += meshes_->drawView();
    stats_.meshes = meshes_->viewInstances();
    endPass(RenderPass::Meshes);
    if (!terrain_->empty()) {
        // The ground goes on unit 1 so that the shadow map stays bound on unit 0 for this and
        // later lit draws.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, groundTexture_);
        terrain_->sortChunks(view, cam.position, Frustum::fromViewProjection(shadow_->viewProjection()));
        // The ground the shadow map covers, then the rest, which needs no shadow lookup.
        for (bool shadowed : {true, false}) {
            const GlProgram& program = shadowed ? *terrainProgram_ : *sunlitTerrainProgram_;
            setLighting(program, viewProj, cam);
            glUniform1i(program.uniform("uGround"), 1);
            stats_.drawCalls += terrain_->draw(shadowed);
        }
        stats_.terrainTriangles = terrain_->trianglesDrawn();
        glActiveTexture(GL_TEXTURE0);
    }
    endPass(RenderPass::Terrain);
}

void SceneRenderer::drawSky(const Camera& cam, float aspect) {
    skyProgram_->use();
    // The view is taken from the origin, so the dome turns with the camera but never comes nearer,
    // and needs no particular size.
    Mat4 turn = Mat4::perspective(cam.fov, aspect, cam.nearClip, cam.farClip) * Mat4::view({}, cam.rotation);
    glUniformMatrix4fv(skyProgram_->uniform("uViewProj"), 1, GL_FALSE, turn.data());
    setColor(skyProgram_->uniform("uHorizon"), cam.clear);
    Color z = lighting_.zenithTint;
    setColor(skyProgram_->uniform("uZenith"), {cam.clear.r * z.r, cam.clear.g * z.g, cam.clear.b * z.b, 1});
    setVec3(skyProgram_->uniform("uSunDir"), lighting_.sunDirection);
    setColor(skyProgram_->uniform("uSunColor"), lighting_.sunColor);
    setColor(skyProgram_->uniform("uCloudColor"), lighting_.cloudColor);
    glUniform1f(skyProgram_->uniform("uCloudCover"), lighting_.cloudCover);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, groundTexture_);  // its noise makes the clouds too
    glUniform1i(skyProgram_->uniform("uClouds"), 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform2f(skyProgram_->uniform("uCloudDrift"), cloudTime_ * kCloudDrift.x, cloudTime_ * kCloudDrift.y);
    // Sky at the far plane has the same depth as the cleared buffer, which GL_LESS would reject.
    // Depth writes are off since nothing behind it remains to be hidden, and culling is off
    // because the dome is seen from inside.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyDome_.draw();
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::drawMarks(const Mat4& viewProj, const Camera& cam) {
    wheelEffects_.marks(markVertices_);
    if (markVertices_.empty()) return;
    markProgram_->use();
    glUniformMatrix4fv(markProgram_->uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    setVec3(markProgram_->uniform("uCameraPos"), cam.position);
    setColor(markProgram_->uniform("uFogColor"), cam.clear);
    glUniform1f(markProgram_->uniform("uFogDensity"), fogDensity(cam));
    glBindBuffer(GL_ARRAY_BUFFER, markBuffer_);
    auto bytes = static_cast<GLsizeiptr>(markVertices_.size() * sizeof(MarkVertex));
    // Asking for fresh storage first lets the driver keep the old contents for draws still under
    // way, instead of waiting for them before the copy.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, markVertices_.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Marks are still tested against depth, so hills and vehicles hide them, but they write none
    // and overlapping marks blend.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);  // on the ground, not in it
    glBindVertexArray(markVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(markVertices_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawSprites(const Mat4& viewProj, const Camera& cam) {
    particles_.sprites(smoke_);
    spriteProgram_->use();
    glUniformMatrix4fv(spriteProgram_->uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
    setVec3(spriteProgram_->uniform("uCameraRight"), cam.rotation * Vec3::right());
    setVec3(spriteProgram_->uniform("uCameraUp"), cam.rotation * Vec3::up());
    setVec3(spriteProgram_->uniform("uCameraPos"), cam.position);
    setColor(spriteProgram_->uniform("uFogColor"), cam.clear);
    glUniform1f(spriteProgram_->uniform("uFogDensity"), fogDensity(cam));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    auto draw = [&](const std::vector<ParticleSprite>& sprites, float towardBlack) {
        if (sprites.empty()) return;
        static_assert(sizeof(ParticleSprite) == sizeof(float) * 8);
        // Smoke fades towards the fog colour. Glows are added to the picture, so they must fade to
        // black, which adds nothing; fading to the fog colour would brighten the distance.
        glUniform1f(spriteProgram_->uniform("uFogTowardBlack"), towardBlack);
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
        auto bytes = static_cast<GLsizeiptr>(sprites.size() * sizeof(ParticleSprite));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sprites.data());
        spriteQuad_.drawInstanced(static_cast<int>(sprites.size()));
        ++stats_.drawCalls;
        stats_.particles += static_cast<int>(sprites.size());
    };
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw(smoke_, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // glows add light
    draw(glows_, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::render(Scene& scene, float blend, WindowSize window, float dt) {
    // Also resets hasCamera, so lastCamera() reports false after a frame that returns early below.
    stats_ = {};
    if (passClock_ != PassClock::Off) {
        glFinish();  // what came before the 3D view is not its cost
        passStartMs_ = passClockMs();
    }
    glViewport(0, 0, window.width, window.height);
    Camera cam;
    if (!findCamera(scene, blend, cam)) {
        glClearColor(kNoCameraClear.r, kNoCameraClear.g, kNoCameraClear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.hasCamera = true;
    if (!lookChosen_) {
        look_ = skyLookFor(scene.name());
        lighting_ = look_ ? look_->lighting : Lighting{};
        lookChosen_ = true;
    }
    if (look_) cam.clear = look_->horizon;
    cam.position += wheelEffects_.shake(cameraShake);  // from the last frame's landing
    lastCamera_ = cam;
    cloudTime_ = std::fmod(cloudTime_ + dt, 3600.0f);

    meshes_->clear();
    glows_.clear();
    particles_.beginFrame(dt);
    wheelEffects_.beginFrame(dt);
    // Must be known before collect(), which compares each wheel's body with it. The tag may sit on
    // a child, so the search climbs to the simulated body.
    playerBody_ = scene.findWithTag("Player");
    while (playerBody_ && !bodyOf(*playerBody_)) playerBody_ = playerBody_->parent();
    terrain_->beginFrame();
    if (!courseFound_) {
        terrain_->setCourse(findCourse(scene));
        courseFound_ = true;
    }
    // Everything that adds to the frame lies between the beginFrame() and endFrame() calls.
    // Scenery follows, once the terrain is complete, and all of it comes before prepareView(),
    // which sorts what has been added by then.
    collect(scene.root(), Mat4{}, blend);
    particles_.endFrame();
    wheelEffects_.endFrame();
    terrain_->endFrame();
    addScenery(cam.position);

    bool scaled = renderScale_ < 1.0f;
    WindowSize viewport = window;
    if (scaled) {
        // Fractions are cut off: 1366 × 768 at 0.75 becomes 1024 × 576. The lower limit of 1 keeps
        // the target from being empty in a tiny window.
        viewport = {std::max(1, static_cast<int>(static_cast<float>(window.width) * renderScale_)),
                    std::max(1, static_cast<int>(static_cast<float>(window.height) * renderScale_))};
        target_->bind(viewport);
    }
    // The shadow area is centred 0.6 of its half extent ahead of the camera, so looking level
    // along one of its axes it reaches 1.6 half extents forward and 0.4 back, where little is
    // seen.
    View view = prepareView(cam, viewport, cam.position + cam.rotation * Vec3::forward() * (ShadowMap::kHalfExtent * 0.6f), false);
    endPass(RenderPass::Setup);
    drawShadowPass();
    endPass(RenderPass::Shadow);

    // Set again after the shadow pass, which draws at the map's own size.
    glViewport(0, 0, viewport.width, viewport.height);
    glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel nothing else does
    drawOpaque(view.viewProj, cam, view.frustum);
    drawSky(cam, view.aspect);
    endPass(RenderPass::Sky);
    // The sky pass left its own program in use. Translucent meshes come after the sky so that they
    // blend over it, and before marks and sprites, which write no depth.
    setLighting(*meshProgram_, view.viewProj, cam);
    stats_.drawCalls += meshes_->drawTranslucent();
    drawMarks(view.viewProj, cam);
    drawSprites(view.viewProj, cam);
    endPass(RenderPass::Blended);

    // Back to plain 2D state before the picture is stretched to the window, and for whatever is
    // drawn over it. Without scaling, the upscale pass books next to nothing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (scaled) target_->presentTo(window);
    endPass(RenderPass::Upscale);
    glViewport(0, 0, window.width, window.height);
}
