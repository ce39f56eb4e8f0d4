/*
 * Builds a visual double of a vehicle and poses it from recorded samples. build copies the body
 * meshes under a new root and gives each recorded wheel a node of its own; place then asks
 * sampleAt for an interpolated state and writes it to those nodes. The link between the two is
 * wheel order: wheels[w] must stand for the same wheel as wheelPosition[w] in the samples.
 */
#include "replay/VehicleCopy.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/Visuals.h"
#include "vehicle/CarController.h"

namespace {

// The source's world pose is re-expressed relative to `frame`, so the copy keeps its place on the
// vehicle wherever the vehicle stood when it was copied.
void copyMesh(Scene& scene, SceneNode& parent, const SceneNode& frame, const SceneNode& source, const MeshRenderer& mesh,
              float alpha) {
    SceneNode& copy = scene.createNode(source.name(), &parent);
    const Quat toFrame = frame.rotation().conjugate();
    copy.setLocalPosition(toFrame * (source.position() - frame.position()));
    copy.setLocalRotation(toFrame * source.rotation());
    copy.setLocalScale(source.lossyScale());
    auto& m = copy.addComponent<MeshRenderer>();
    m.shape = mesh.shape;
    m.model = mesh.model;
    m.modelNode = mesh.modelNode;
    // The lower alpha wins: glass at 0.3 stays at 0.3 in a copy made with 0.5.
    m.color = {mesh.color.r, mesh.color.g, mesh.color.b, std::min(mesh.color.a, alpha)};
    m.emissive = alpha < 1 ? std::max(mesh.emissive, 0.25f) : mesh.emissive;
    m.castShadow = alpha >= 1 && mesh.castShadow;
}

/// Copies the meshes at and under `node` into `parent`, in `frame`'s frame, leaving out `skip`.
void copyMeshes(Scene& scene, SceneNode& parent, const SceneNode& frame, const SceneNode& node,
                const std::vector<const SceneNode*>& skip, float alpha) {
    // Returning here drops the whole subtree, so nothing below a skipped or inactive node is
    // copied either.
    if (std::find(skip.begin(), skip.end(), &node) != skip.end() || !node.activeSelf()) return;
    if (const auto* mesh = node.getComponent<MeshRenderer>(); mesh && mesh->enabled())
        copyMesh(scene, parent, frame, node, *mesh, alpha);
    for (size_t i = 0; i < node.childCount(); ++i) copyMeshes(scene, parent, frame, *node.child(i), skip, alpha);
}

}  // namespace

VehicleCopy VehicleCopy::build(Scene& scene, const CarController& car, const char* name, float alpha) {
    VehicleCopy copy;
    SceneNode& root = scene.createNode(name);
    copy.root = &root;
    std::vector<const SceneNode*> wheelVisuals;
    // Wheel models are gathered first and kept out of the body copy; otherwise each wheel would be
    // drawn twice, once fixed to the body.
    for (const AxleInfo& axle : car.axleInfos)
        for (const WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel})
            if (const SceneNode* v = wheel->visual.get()) wheelVisuals.push_back(v);
    for (size_t i = 0; i < car.node().childCount(); ++i)
        copyMeshes(scene, root, car.node(), *car.node().child(i), wheelVisuals, alpha);
    for (const AxleInfo& axle : car.axleInfos)
        for (const WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel}) {
            // The same test, order and limit as in sampleVehicle, so both number the wheels alike.
            // Changing one without the other would put wheels in the wrong places.
            if (!wheel->collider || copy.wheels.size() >= kMaxRecordedWheels) continue;
            SceneNode& ghostWheel = scene.createNode("Wheel", &root);
            copy.wheels.push_back(&ghostWheel);
            if (const SceneNode* v = wheel->visual.get())
                for (size_t i = 0; i < v->childCount(); ++i) copyMeshes(scene, ghostWheel, *v, *v->child(i), {}, alpha);
        }
    return copy;
}

// Needs at least one sample, since the last index is size() - 1; place checks this before calling.
StateSample sampleAt(const Recording& run, double step) {
    // Sample i is the state after step (i + 1) × kSampleEvery.
    const double index = std::clamp(step / kSampleEvery - 1.0, 0.0, static_cast<double>(run.samples.size() - 1));
    const size_t i = static_cast<size_t>(index);
    const StateSample& a = run.samples[i];
    const StateSample& b = run.samples[std::min(i + 1, run.samples.size() - 1)];
    const float t = static_cast<float>(index - static_cast<double>(i));
    // Fields not blended below, such as gear and brake, come from the later sample unless the step
    // falls exactly on the earlier one.
    StateSample s = t == 0 ? a : b;
    s.position = lerp(a.position, b.position, t);
    s.rotation = Quat::slerp(a.rotation, b.rotation, t);
    s.speed = a.speed + (b.speed - a.speed) * t;
    s.rpm = a.rpm + (b.rpm - a.rpm) * t;
    for (int w = 0; w < std::min(a.wheelCount, b.wheelCount); ++w) {
        s.wheelPosition[w] = lerp(a.wheelPosition[w], b.wheelPosition[w], t);
        s.wheelRotation[w] = Quat::slerp(a.wheelRotation[w], b.wheelRotation[w], t);
    }
    return s;
}

void VehicleCopy::place(const Recording& run, double step) const {
    SceneNode* node = root.get();
    if (!node || run.samples.empty()) return;
    const StateSample s = sampleAt(run, step);
    node->setPosition(s.position);
    node->setRotation(s.rotation);
    // Bounded by both counts, as the recording may hold fewer or more wheels than the copy.
    for (size_t w = 0; w < wheels.size() && w < s.wheelCount; ++w)
        if (SceneNode* wheel = wheels[w].get()) {
            wheel->setLocalPosition(s.wheelPosition[w]);
            wheel->setLocalRotation(s.wheelRotation[w]);
        }
}
