/*
 * Lets tests read back which moments the runtime delivered, and in what order. Handlers append the
 * label and the moment's name to one log shared by all instances, so the order between nodes shows
 * as well. The log outlives each scene, so a test has to clear it before comparing.
 */
#pragma once
// A test component that writes every moment it receives into one shared log.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneNode.h"

struct Waypoint {
    Vec3 at{};
    float wait = 0;
    Handle<SceneNode> marker;
    static void reflect(RecordBuilder<Waypoint>& b);
};

class Recorder : public Component {
    OFFROAD_COMPONENT(Recorder)
public:
    static std::vector<std::string>& log();
    std::string label;
    int count = 0;
    float speed = 1;
    bool flag = false;
    Handle<SceneNode> target;
    Handle<Recorder> peer;
    std::vector<Waypoint> route;
    // Plain counters, for tests that need a number and not an order.
    int ticks = 0, steps = 0;

    void Tick() { ++ticks; log().push_back(label + ":Tick"); }
    void SetSpeed(float s) { speed = s; }
    void RemoveSelf();
    bool useTarget() const { return present(target, "target") != nullptr; }

    void onCreate() override { log().push_back(label + ":create"); }
    void onEnable() override { log().push_back(label + ":enable"); }
    void onDisable() override { log().push_back(label + ":disable"); }
    void onFirstFrame() override { log().push_back(label + ":first"); }
    void onFrame() override { log().push_back(label + ":frame"); }
    void onAfterFrame() override { log().push_back(label + ":after"); }
    // Counted without a log entry, since the number of steps in a frame varies and would upset
    // exact log comparisons.
    void onPhysicsStep() override { ++steps; }
    void onGui() override { log().push_back(label + ":gui"); }
    void onDestroy() override { log().push_back(label + ":destroy"); }
};
