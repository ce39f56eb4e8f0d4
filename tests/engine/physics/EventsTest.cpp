// Trigger enter/leave and contact-begin events: who receives them, what they name, and what
// happens when nodes go away while inside a volume.
#include "EventRecorder.h"
#include "PhysicsFixture.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"

#include <algorithm>

using Events = std::vector<std::string>;

namespace {
// The lowest point starts at 7.75, well above the zone's top at 6, so the entry happens during the
// fall and not at load.
const char* kBall = R"({"name": "Ball", "position": [0, 8, 0], "components": [
    {"type": "PhysicsBody", "mass": 2}, {"type": "SphereCollider", "radius": 0.25}, {"type": "EventRecorder"}]})";
// Spans y 4 to 6. As a trigger it reports the ball but does not hold it up, so the ball goes on to
// the floor.
const char* kZone = R"({"name": "Zone", "position": [0, 5, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "EventRecorder"}]})";
// Takes a copy, so the recorder's own list keeps its order. For checks where the order of arrival
// is not what matters.
Events sorted(Events e) {
    std::sort(e.begin(), e.end());
    return e;
}
}  // namespace

class EventsTest : public PhysicsTest {
protected:
    // Must run before a scene is loaded, since a file naming an unregistered component type is
    // refused.
    void SetUp() override { registerComponent<EventRecorder>(); }
};

TEST_F(EventsTest, BallFallingThroughAVolumeEntersAndLeavesItThenHitsTheFloor) {
    load(std::string(R"({"nodes": [)") + floorJson() + "," + kZone + "," + kBall + "]}");
    steps(150);
    EXPECT_EQ(get<EventRecorder>("Zone").events, (Events{"enter Ball", "leave Ball"}));
    EXPECT_EQ(get<EventRecorder>("Ball").events, (Events{"enter Zone", "leave Zone", "contact Floor"}));
    // Dropped 7.75 m: it meets the floor at about √(2 g h).
    EXPECT_NEAR(get<EventRecorder>("Ball").lastContactSpeed, std::sqrt(2 * 9.81f * 7.75f), 0.5f);
}

TEST_F(EventsTest, EachColliderOfABodyEntersOnItsOwnAndTheBodyNodeHearsOfEach) {
    // A kinematic body moved by code through a gate: both of its colliders pass.
    load(std::string(R"({"nodes": [
      {"name": "Gate", "position": [0, 1, 5], "components": [
        {"type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true}, {"type": "EventRecorder"}]},
      {"name": "Car", "position": [0, 1, 0], "components": [{"type": "PhysicsBody", "isKinematic": true},
        {"type": "EventRecorder"}], "children": [
        {"name": "Hull", "tag": "Player", "components": [{"type": "BoxCollider", "size": [1, 0.5, 2]}, {"type": "EventRecorder"}]},
        {"name": "Roof", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 0.3, 1]}]}]}]})"));
    for (int i = 0; i < 100; ++i) {
        // The gate spans z 4.75 to 5.25. The hull, 1 m long each way, overlaps it while the car is
        // between 3.75 and 6.25; the roof, half that, between 4.25 and 5.75. The last move, to
        // 9.9, leaves both well past it.
        node("Car").setPosition({0, 1, 0.1f * float(i)});
        steps(1);
    }
    // The gate is told the node that holds the collider, Hull or Roof, and not the Car that holds
    // the body.
    EXPECT_EQ(sorted(get<EventRecorder>("Gate").events), (Events{"enter Hull", "enter Roof", "leave Hull", "leave Roof"}));
    EXPECT_EQ(get<EventRecorder>("Car/Hull").events, (Events{"enter Gate", "leave Gate"}));
    // Order is checked here without sorting: the roof enters before the hull has left, so both
    // entries come before either leave.
    EXPECT_EQ(get<EventRecorder>("Car").events, (Events{"enter Gate", "enter Gate", "leave Gate", "leave Gate"}));
}

TEST_F(EventsTest, ATriggerOnAMovingBodyEntersStaticGround) {
    load(R"({"nodes": [
      {"name": "Floor", "tag": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [50, 1, 50]}, {"type": "EventRecorder"}]},
      {"name": "Probe", "position": [0, 2, 0], "components": [{"type": "PhysicsBody", "mass": 5}, {"type": "EventRecorder"}],
       "children": [
        {"name": "Hull", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
        {"name": "Sensor", "position": [0, -0.45, 0], "components": [
          {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}, {"type": "EventRecorder"}]}]}]})");
    steps(100);
    // The sensor reaches 0.15 m below the hull, so it stays sunk in the floor once the hull rests
    // and never leaves. It also overlaps the hull, but colliders of its own body are not reported.
    EXPECT_EQ(get<EventRecorder>("Probe/Sensor").events, (Events{"enter Floor"}));
    // In the same step as the hull lands: the order between the two is not fixed.
    EXPECT_EQ(sorted(get<EventRecorder>("Floor").events), (Events{"contact Probe", "enter Sensor"}));
    // The body's node hears the sensor's entry as well as the hull's contact, though both
    // colliders sit on child nodes. The floor's contact names the body node Probe, while its entry
    // names the collider's node Sensor.
    EXPECT_EQ(sorted(get<EventRecorder>("Probe").events), (Events{"contact Floor", "enter Floor"}));
}

TEST_F(EventsTest, RestingContactBeginsOnceAndTwoStaticVolumesNeverMeet) {
    load(std::string(R"({"nodes": [)") + floorJson() + R"(,
      {"name": "Hurdle", "tag": "hurdle", "components": [{"type": "BoxCollider", "size": [2, 1, 2]}, {"type": "EventRecorder"}]},
      {"name": "Box", "position": [0, 3, 0], "components": [{"type": "PhysicsBody", "mass": 10}, {"type": "BoxCollider"}]},
      {"name": "Fog", "components": [{"type": "BoxCollider", "size": [10, 10, 10], "isTrigger": true}, {"type": "EventRecorder"}]}]})");
    steps(200);
    // The box lies on the hurdle for many steps, yet the contact is reported only when it begins.
    EXPECT_EQ(get<EventRecorder>("Hurdle").events, (Events{"contact Box"}));
    // The box starts at y 3, already inside the fog, which reaches up to 5. Starting inside still
    // counts as an entry, and since the box never gets out there is no leave.
    EXPECT_EQ(get<EventRecorder>("Fog").events, (Events{"enter Box"}));  // not the floor nor the hurdle
}

TEST_F(EventsTest, NodesThatLeaveTheWorldInsideAVolumeLeaveItSilently) {
    load(std::string(R"({"nodes": [)") + floorJson() + R"(,
      {"name": "Room", "components": [{"type": "BoxCollider", "size": [10, 10, 10], "isTrigger": true}, {"type": "EventRecorder"}]},
      {"name": "A", "position": [-2, 1, 0], "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}]},
      {"name": "B", "position": [2, 1, 0], "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}]}]})");
    steps(20);
    auto& room = get<EventRecorder>("Room");
    EXPECT_EQ(room.events.size(), 2u);
    // Drops the two entries, so whatever shows up next was caused by turning off A or destroying
    // B.
    room.events.clear();
    node("A").setActive(false);
    node("B").destroy();
    steps(20);
    EXPECT_TRUE(room.events.empty());
    node("A").setActive(true);  // back in the world: it enters again
    steps(5);
    // Exactly one entry: the volume had forgotten A when it was turned off, and B is gone for
    // good.
    EXPECT_EQ(room.events, (Events{"enter A"}));
}

TEST_F(EventsTest, AVolumeThatRemovesItselfOnEntryIsGoneForTheNextBody) {
    load(std::string(R"({"nodes": [)") + floorJson() + R"(,
      {"name": "Checkpoint", "position": [0, 5, 0], "components": [
        {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "EventRecorder", "destroyOnEnter": true}]},
      {"name": "First", "position": [0, 8, 0], "components": [{"type": "PhysicsBody"}, {"type": "SphereCollider", "radius": 0.3},
        {"type": "EventRecorder"}]}]})");
    // Two seconds, while the 7.7 m fall to the floor takes about 1.25 s.
    steps(100);
    EXPECT_EQ(scene().root().findChild("Checkpoint"), nullptr);
    // The ball still hears of its entry although the volume removes itself on that same event, and
    // no leave follows.
    EXPECT_EQ(get<EventRecorder>("First").events, (Events{"enter Checkpoint", "contact Floor"}));
}
