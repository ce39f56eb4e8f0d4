// The eight garage vehicles on the proving ground: each prefab is a sound vehicle that
// survives a flat-out run, and the eight measure differently, trucks slower than jeeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/VehicleStats.h"
#include "engine/physics/WheelSimAccess.h"
#include "platform/SceneNode.h"
#include "platform/WheelSim.h"
#include "vehicle/CarController.h"

namespace {

constexpr float kFlatOut = 10;  ///< s of full throttle in the soundness run

TEST(GarageVehicles, EachIsSoundAndStaysFiniteFlatOutWithWheelsThatTurnAndSteer) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    for (const GarageVehicle& v : kGarageVehicles) {
        SCOPED_TRACE(v.prefab);
        FlatRun run = proving.driveFlat(v.prefab, kFlatOut);
        ASSERT_EQ(proving.error(), "") << "loads and keeps its controller switched on";
        const CarController& car = *proving.car();
        EXPECT_TRUE(std::any_of(car.axleInfos.begin(), car.axleInfos.end(), [](const AxleInfo& a) { return a.motor; }));
        // The curve is read at ⌊rpm ÷ 1000⌋ and the next entry, up to maxRpm.
        EXPECT_GE(car.engine.powerArray.size(), static_cast<size_t>(car.engine.maxRpm / 1000) + 2);
        for (const char* camera : {"CameraTarget", "TopViewAnchor", "FixedViewAnchor"})
            EXPECT_NE(proving.vehicleNode()->findChild(camera), nullptr) << camera;
        EXPECT_TRUE(run.finite);
        EXPECT_GT(run.finalSpeed, 8) << "it drives off";

        proving.drive(0.3f, 1, 1);
        for (const AxleInfo& a : car.axleInfos)
            for (const WheelInfo* w : {&a.leftWheel, &a.rightWheel}) {
                ASSERT_TRUE(w->collider && w->visual);
                Vec3 at;
                Quat turn;
                w->collider->getWorldPose(at, turn);
                // The model takes the pose at the end of the controller's step, one step of
                // travel behind the newest pose.
                EXPECT_LT(distance(w->visual->position(), at), car.speed * 0.02f + 0.02f) << "the model rides on its wheel";
                EXPECT_NE(WheelSimAccess::spinAngle(*w->collider), 0) << "and turns";
                if (a.steering) {
                    EXPECT_GT(w->collider->steerAngle, 1) << "steering right";
                }
            }
    }
}

/// One row of the proving table.
struct Row {
    const GarageVehicle* vehicle;
    FlatRun flat;
    float slope;
};

TEST(GarageVehicles, EightDifferentRowsAndTrucksSlowerThanJeeps) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    std::vector<Row> rows;
    for (const GarageVehicle& v : kGarageVehicles) {
        Row row{&v, proving.driveFlat(v.prefab, 40), proving.steepestClimb(v.prefab, 1)};
        ASSERT_EQ(proving.error(), "") << v.prefab;
        std::printf("[ measured ] %-13s 0-50 km/h %5.2f s, top %5.1f km/h, climbs %4.1f deg\n", v.name, row.flat.to50,
                    row.flat.topSpeed * 3.6f, row.slope);
        EXPECT_GT(row.slope, 10) << v.prefab << " climbs a hill";
        rows.push_back(row);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const Row &a = rows[i], &b = rows[j];
            bool same = std::fabs(a.flat.topSpeed - b.flat.topSpeed) < 0.3f && std::fabs(a.flat.to50 - b.flat.to50) < 0.2f &&
                        std::fabs(a.slope - b.slope) < 1;
            EXPECT_FALSE(same) << a.vehicle->prefab << " and " << b.vehicle->prefab << " measure alike";
        }
    // A truck that never reaches 50 km/h is slower off the line than any jeep.
    auto to50 = [](const Row& r) { return r.flat.to50 < 0 ? 1e9f : r.flat.to50; };
    for (const Row& truck : rows)
        for (const Row& jeep : rows)
            if (truck.vehicle->truck && !jeep.vehicle->truck) {
                EXPECT_LT(truck.flat.topSpeed, jeep.flat.topSpeed) << truck.vehicle->prefab << " vs " << jeep.vehicle->prefab;
                EXPECT_GT(to50(truck), to50(jeep)) << truck.vehicle->prefab << " vs " << jeep.vehicle->prefab;
            }
}

}  // namespace
