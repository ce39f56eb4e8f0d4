// One fixed physics step of a 1500 kg jeep (4 wheels, 20 sub-steps) driving circles at 12 m/s on
// a 257×257 heightfield: our whole physics step (wheel model in Bullet's pre-tick, Bullet, pose
// write-back, events) against Bullet's btRaycastVehicle on the same terrain, chassis and mass,
// stepped by the same stepSimulation(0.02, 0). The two run in alternating blocks in one process,
// so that machine load falls on both alike; prints ours ÷ Bullet's, then how our step grows
// with the number of vehicles in one world.
//   physics_bench [--blocks N] [--steps-per-block N] [--no-scaling]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletIncludes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/VehicleRig.h"
#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"
#include "platform/WheelSim.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace {
constexpr float kStep = 0.02f;        ///< s
constexpr float kCruise = 12;         ///< m/s both vehicles hold (below our continuous-collision sweeps)
constexpr float kDriveGain = 200;     ///< N·m per wheel for each m/s below the cruising speed
constexpr float kMaxDrive = 400;      ///< N·m per wheel
constexpr float kSteer = 15;          ///< degrees, front wheels
constexpr int kResolution = 257;      ///< heightfield samples per side
const Vec3 kTerrainSize{256, 12, 256};  ///< m
constexpr float kRoam = 100;          ///< m from its start before a vehicle is put back
constexpr float kSpacing = 40;        ///< m between the starts of several vehicles

// Proportional throttle that never brakes: 11 m/s gives 200 × 1 = 200 N·m, 10 m/s or less hits the
// 400 cap, and 12 m/s or more gives 0.
float cruise(float speed) { return std::clamp(kDriveGain * (kCruise - speed), 0.0f, kMaxDrive); }

// Repeats as literals the size, resolution, seed and hill size that both worlds set in code.
// Change them together, or the spawn height no longer fits the ground and the two vehicles drive
// on different hills.
std::string terrainJson() {
    return R"({"name": "Terrain", "components": [{"type": "HeightfieldTerrain", "size": [256, 12, 256],
        "resolution": 257, "seed": 3, "hillSize": 64}]})";
}

/// Our physics layer on a real runtime scene, with `count` jeeps spread over the hills.
struct OurWorld {
    explicit OurWorld(int count = 1) {
        HeightfieldTerrain probe;  // the spawn heights over the generated hills
        probe.size = kTerrainSize;
        probe.resolution = kResolution;
        probe.seed = 3;
        probe.hillSize = 64;
        probe.onCreate();
        std::string nodes = terrainJson();
        for (int i = 0; i < count; ++i) {
            RigSpec r = jeepRig();
            r.name = "Rig" + std::to_string(i);
            const float x = kSpacing * float(i % 4) - 1.5f * kSpacing, z = kSpacing * float(i / 4) - 1.5f * kSpacing;
            r.position = {x, probe.heightAt(x, z) + restHeight(r) + 0.5f, z};
            nodes += "," + rigJson(r);
            rigs.push_back({r, {}});
        }
        assets.scene("Bench", R"({"nodes": [)" + nodes + "]}");
        library = std::make_unique<AssetLibrary>(assets.dir());
        library->loadIndex();
        runtime = std::make_unique<Runtime>(*library, store);
        physics.attach(*runtime);
        runtime->loadSceneNow("Bench");
        for (Rig& rig : rigs) {
            rig.wheels = rigWheels(*runtime->scene()->root().findChild(rig.shape.name));
            rig.wheels[0]->steerAngle = rig.wheels[1]->steerAngle = kSteer;
        }
    }
    void step() {
        for (Rig& rig : rigs) {
            SceneNode& node = *rig.wheels[0]->node().parent();
            const float drive = cruise(node.getComponent<PhysicsBody>()->velocity().length());
            for (WheelSim* w : rig.wheels) w->motorTorque = drive;
        }
        physics.physicsStep(*runtime->scene(), kStep);
        for (Rig& rig : rigs) {
            SceneNode& node = *rig.wheels[0]->node().parent();
            if (distance(node.position(), rig.shape.position) > kRoam) {
                node.setPosition(rig.shape.position);
                node.setRotation(Quat::identity());
                node.getComponent<PhysicsBody>()->syncFromNode();
            }
        }
    }

    struct Rig {
        RigSpec shape;
        std::vector<WheelSim*> wheels;
    };
    std::vector<Rig> rigs;
    PhysicsWorld physics;
    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
};

/// Bullet's raycast vehicle with the same chassis box, mass, inertia, wheels and terrain.
struct BulletVehicleWorld {
    // Members are initialised in declaration order, so config, dispatcher, broadphase and solver
    // must stay declared above world, which takes pointers to them.
    BulletVehicleWorld() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -PhysicsScene::kGravity, 0));
        HeightfieldTerrain terrain;
        terrain.size = kTerrainSize;
        terrain.resolution = kResolution;
        terrain.seed = 3;
        terrain.hillSize = 64;
        terrain.onCreate();
        // Bullet's heightfield shape keeps a pointer to these samples instead of copying them, so
        // this vector must not be resized or freed while the shape is in use.
        heights = terrain.samples();
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        ground = std::make_unique<btHeightfieldTerrainShape>(kResolution, kResolution, heights.data(), *lo, *hi, 1, false);
        // 257 samples span 256 cells, so the spacing is 256 / 256 = 1 m on x and z. Heights are
        // used unscaled.
        ground->setLocalScaling(btVector3(kTerrainSize.x / (kResolution - 1), 1, kTerrainSize.z / (kResolution - 1)));
        ground->buildAccelerator();
        // A static rigid body: the vehicle's ray caster only stands on rigid bodies.
        groundBody = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, ground.get()));
        // Bullet centres a heightfield on the middle of its height range. With heights from 2 to 8
        // the shape's origin stands for 5, so lifting the body by 5 puts every sample back at its
        // own height.
        groundBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * (*lo + *hi), 0)));
        world.addRigidBody(groundBody.get());

        const RigSpec s = jeepRig();
        // Bullet's box takes half extents, hence the 0.5.
        chassisBox = std::make_unique<btBoxShape>(btVector3(s.chassis.x, s.chassis.y, s.chassis.z) * 0.5f);
        chassis.addChildShape(btTransform::getIdentity(), chassisBox.get());
        btVector3 inertia;
        chassis.calculateLocalInertia(s.mass, inertia);
        spawn = btTransform(btQuaternion::getIdentity(), btVector3(0, terrain.heightAt(0, 0) + restHeight(s) + 0.5f, 0));
        body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(s.mass, nullptr, &chassis, inertia));
        body->setWorldTransform(spawn);
        // A body that fell asleep would drop out of the simulation, and the benchmark would time
        // an idle world.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());

        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = s.spring / s.mass;  // it multiplies by the chassis mass
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_suspensionCompression = 2.0f;
        tuning.m_frictionSlip = 0.8f;
        tuning.m_maxSuspensionForce = 1e5f;
        // Bullet takes this travel in centimetres: 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = s.travel * 100;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        // Wheels are numbered in the order they are added, so axle 0 becomes wheels 0 and 1. The
        // steering calls below rely on that.
        for (size_t a = 0; a < s.axles.size(); ++a)
            for (float x : {-s.halfTrack, s.halfTrack})
                vehicle->addWheel(btVector3(x, s.hardPointY, s.axles[a]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  s.travel, s.radius, tuning, a == 0);
        // As an action the vehicle is updated inside stepSimulation; without this its suspension
        // and drive forces would never be applied.
        world.addAction(vehicle.get());
        vehicle->setSteeringValue(-kSteer * kDegToRad, 0);  // its positive steers left
        vehicle->setSteeringValue(-kSteer * kDegToRad, 1);
    }
    void step() {
        const float drive = cruise(body->getLinearVelocity().length());
        // Bullet wants a force at the tyre rather than a torque: 400 N·m on a 0.4 m wheel would be
        // 1000 N.
        for (int i = 0; i < vehicle->getNumWheels(); ++i) vehicle->applyEngineForce(drive / jeepRig().radius, i);
        // With zero sub-steps Bullet advances by exactly the time given, in a single step, with no
        // accumulator or interpolation.
        world.stepSimulation(kStep, 0);
        const btVector3 p = body->getCenterOfMassPosition();
        // The terrain reaches 128 m from the centre on each axis, so this leaves 28 m before the
        // edge.
        if (std::fabs(p.x()) > kRoam || std::fabs(p.z()) > kRoam) {
            body->setWorldTransform(spawn);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> ground;
    std::unique_ptr<btRigidBody> groundBody;
    std::unique_ptr<btBoxShape> chassisBox;
    btCompoundShape chassis{false};
    btTransform spawn;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

using Clock = std::chrono::steady_clock;

template <class World> double secondsFor(World& w, int steps) {
    const auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) w.step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Options {
    int blocks = 40, stepsPerBlock = 250;
    bool scaling = true;
};

/// The count above 0 after option `i`.
bool count(int argc, char** argv, int& i, int& out) {
    if (i + 1 >= argc) return false;
    out = std::atoi(argv[++i]);
    return out > 0;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        bool ok = true;
        if (!std::strcmp(argv[i], "--blocks")) ok = count(argc, argv, i, o.blocks);
        else if (!std::strcmp(argv[i], "--steps-per-block")) ok = count(argc, argv, i, o.stepsPerBlock);
        else if (!std::strcmp(argv[i], "--no-scaling")) o.scaling = false;
        else ok = false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: physics_bench [--blocks N] [--steps-per-block N] [--no-scaling]\n");
        return 2;
    }
    OurWorld ours;
    BulletVehicleWorld theirs;
    secondsFor(ours, 100);  // settle and get rolling
    secondsFor(theirs, 100);
    std::vector<double> ratios;
    double oursTotal = 0, theirsTotal = 0;
    for (int b = 0; b < o.blocks; ++b) {
        // Which goes first alternates too, so neither always runs on a warm or a cold machine.
        double a, t;
        if (b % 2 == 0) {
            a = secondsFor(ours, o.stepsPerBlock);
            t = secondsFor(theirs, o.stepsPerBlock);
        } else {
            t = secondsFor(theirs, o.stepsPerBlock);
            a = secondsFor(ours, o.stepsPerBlock);
        }
        ratios.push_back(a / t);
        oursTotal += a;
        theirsTotal += t;
    }
    const double steps = double(o.blocks) * o.stepsPerBlock;
    std::printf("one vehicle, %d alternating blocks of %d steps:\n", o.blocks, o.stepsPerBlock);
    std::printf("  ours            %7.2f us per step\n", oursTotal / steps * 1e6);
    std::printf("  btRaycastVehicle %6.2f us per step\n", theirsTotal / steps * 1e6);
    std::printf("ratio ours / btRaycastVehicle = %.2f (median block %.2f; target <= 1.00)\n", oursTotal / theirsTotal,
                median(ratios));
    if (!o.scaling) return 0;
    std::printf("\n| vehicles | us per step | us per vehicle |\n|---|---|---|\n");
    for (int n : {1, 2, 4, 8, 16}) {
        OurWorld world(n);
        secondsFor(world, 100);
        std::vector<double> blocks;
        const int perBlock = std::max(20, o.stepsPerBlock / n);
        for (int b = 0; b < 5; ++b) blocks.push_back(secondsFor(world, perBlock) / perBlock);
        const double us = median(blocks) * 1e6;
        std::printf("| %d | %.1f | %.1f |\n", n, us, us / n);
    }
    return 0;
}
