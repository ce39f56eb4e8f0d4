// One fixed physics step of a 1500 kg jeep (4 wheels, 20 sub-steps) driving circles at 12 m/s on
// a 257×257 heightfield: our whole physics step (wheel model in Bullet's pre-tick, Bullet, pose
// write-back, events) against Bullet's btRaycastVehicle on the same terrain, chassis and mass,
// stepped by the same stepSimulation(0.02, 0). Prints ours ÷ Bullet's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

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
constexpr float kRoam = 100;          ///< m from the centre before a vehicle is put back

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

/// Our physics layer on a real runtime scene.
struct OurWorld {
    // The rig's start height must be in the scene text before the scene loads, so a throwaway
    // terrain built from the same parameters is asked for the height at the origin first. The
    // extra 0.5 m lets the jeep drop onto its wheels.
    OurWorld() {
        HeightfieldTerrain probe;  // the spawn height over the generated hills
        probe.size = kTerrainSize;
        probe.resolution = kResolution;
        probe.seed = 3;
        probe.hillSize = 64;
        probe.onCreate();
        rigShape.position = {0, probe.heightAt(0, 0) + restHeight(rigShape) + 0.5f, 0};
        assets.scene("Bench", R"({"nodes": [)" + terrainJson() + "," + rigJson(rigShape) + "]}");
        library = std::make_unique<AssetLibrary>(assets.dir());
        library->loadIndex();
        runtime = std::make_unique<Runtime>(*library, store);
        physics.attach(*runtime);
        runtime->loadSceneNow("Bench");
        // Raw pointers into the loaded scene, so they hold only while the runtime keeps that
        // scene.
        wheels = rigWheels(*runtime->scene()->root().findChild(rigShape.name));
        // Set once, since step() changes only the torque; the constant steer angle is what makes
        // the jeep circle.
        wheels[0]->steerAngle = wheels[1]->steerAngle = kSteer;
    }
    // Sets the torque from the speed left by the previous step, advances the physics, then puts
    // the jeep back if it has strayed. The put-back is inside the timed work here and in the
    // Bullet world alike.
    void step() {
        SceneNode& rig = *wheels[0]->node().parent();
        const float drive = cruise(rig.getComponent<PhysicsBody>()->velocity().length());
        for (WheelSim* w : wheels) w->motorTorque = drive;
        physics.physicsStep(*runtime->scene(), kStep);
        if (std::fabs(rig.position().x) > kRoam || std::fabs(rig.position().z) > kRoam) {
            rig.setPosition(rigShape.position);
            rig.setRotation(Quat::identity());
            // The lines above move only the node; this brings the body to the same pose.
            rig.getComponent<PhysicsBody>()->syncFromNode();
        }
    }

    RigSpec rigShape = jeepRig();
    PhysicsWorld physics;
    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    // Declared after the library, store and physics it works with, so it is destroyed before them.
    std::unique_ptr<Runtime> runtime;
    std::vector<WheelSim*> wheels;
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

// The 100 untimed steps cover 2 s of simulated time. The world then carries on from one iteration
// to the next, so the timing covers continuous driving.
void OurWheelModel(benchmark::State& state) {
    OurWorld w;
    for (int i = 0; i < 100; ++i) w.step();  // settle and get rolling
    for (auto _ : state) w.step();
}
// The function's name becomes the benchmark's name, which printRatio() looks up as text; rename
// both together.
BENCHMARK(OurWheelModel);

void BulletRaycastVehicle(benchmark::State& state) {
    BulletVehicleWorld w;
    for (int i = 0; i < 100; ++i) w.step();
    for (auto _ : state) w.step();
}
BENCHMARK(BulletRaycastVehicle);

/// The console report, plus the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Repeated runs share a name, so the last one reported is kept. Both benchmarks use the same
    // time unit, which therefore cancels out in the ratio.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        auto ours = times_.find("OurWheelModel"), theirs = times_.find("BulletRaycastVehicle");
        // Prints nothing if a filter left out either benchmark, and avoids dividing by zero.
        if (ours == times_.end() || theirs == times_.end() || theirs->second <= 0) return;
        std::printf("ratio ours / btRaycastVehicle = %.2f (target <= 1.00)\n", ours->second / theirs->second);
    }

private:
    std::map<std::string, double> times_;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the library's own flags, so anything left over is a mistyped
    // option.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
