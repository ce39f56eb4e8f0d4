/*
 * Checks one loaded scene against a table of rules and prints one line per problem. Each rule is a
 * plain function that reads a LintScene, its node list and its lookups, and writes only through
 * LintProblems, so rules share nothing with each other but the problem count. Rules find what they
 * guard by component: when a scene has no node carrying it, the rule ends early or loops over
 * nothing and the scene passes. The table at the end also takes in the course rules declared in
 * LintCourse.h, and lintRules hands it out in printing order.
 */
#include "app/LintRules.h"

#include "app/LintCourse.h"

#include <algorithm>
#include <cstdio>

#include "camera/CameraDefault.h"
#include "camera/OffRoadVehicleManager.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/HorizontalScrollSnapTest.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "frontend/SceneLink.h"
#include "platform/Feedback.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"
#include "play/ChangePointerDirectionScript.h"
#include "play/CourseTriggers.h"
#include "play/FinalPositionScript.h"
#include "play/GameplayScript.h"
#include "play/LevelManager.h"
#include "play/LifterHanlderScript.h"
#include "play/ParkingPositionScript.h"
#include "play/SmoothLookAt.h"
#include "play/HealthBarTint.h"
#include "play/HoldButton.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveAidsDisplay.h"
#include "vehicle/meterObjectController.h"

// A null node prints as "(scene)", for problems that belong to no single node. The two views are
// printed with an explicit length because a string_view need not end in a zero byte.
void LintProblems::report(const SceneNode* node, std::string_view field, std::string_view what) {
    std::printf("%s: %s: %.*s: %.*s\n", scene.c_str(), node ? node->path().c_str() : "(scene)", int(field.size()),
                field.data(), int(what.size()), what.data());
    ++count;
}

// Depth first, a parent before its children, which gives the tree order that the lookups below
// depend on. It appends and never clears `out`, so the caller passes an empty vector.
void collectNodes(SceneNode& root, std::vector<SceneNode*>& out) {
    out.push_back(&root);
    for (size_t i = 0; i < root.childCount(); ++i) collectNodes(*root.child(i), out);
}

// Returns the first match in tree order, inactive nodes included. A second node of the same name
// is never looked at, so rules built on this judge only the first one.
SceneNode* LintScene::named(std::string_view name) const {
    for (SceneNode* n : nodes)
        if (n->name() == name) return n;
    return nullptr;
}

bool LintScene::tagged(std::string_view tag) const {
    for (SceneNode* n : nodes)
        if (n->compareTag(tag)) return true;
    return false;
}

bool LintScene::hasScene(std::string_view name) const {
    return std::find(sceneNames->begin(), sceneNames->end(), name) != sceneNames->end();
}

namespace {

template <class T> bool has(const SceneNode& n) { return n.getComponent<T>() != nullptr; }

// A node counts as under itself, so a slot or lift that points at the vehicle's own root node is
// accepted. A null node or a null ancestor gives false.
bool isUnder(const SceneNode* node, const SceneNode* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

/// A name the components of `user` find at run time, and the component that node must carry.
template <class User> void needName(const LintScene& s, LintProblems& p, std::string_view name, std::string_view why,
                                    bool (*carries)(const SceneNode&) = nullptr) {
    // A scene without a `User` needs none of its names, so the check passes silently. With one, an
    // absent name is reported on the user, since there is no target to point at, while an absent
    // component is reported on the target itself.
    const SceneNode* user = s.carrier<User>();
    if (!user) return;
    const SceneNode* target = s.named(name);
    if (!target) p.report(user, name, std::string("no node of this name (") + std::string(why) + ")");
    else if (carries && !carries(*target)) p.report(target, name, std::string("lacks what ") + std::string(why));
}

void driveTrains(const LintScene& s, LintProblems& p) {
    for (SceneNode* n : s.nodes) {
        const CarController* car = n->getComponent<CarController>();
        if (!car) continue;
        bool driven = false;
        for (const AxleInfo& axle : car->axleInfos) driven = driven || axle.motor;
        if (!driven) p.report(n, "axleInfos", "no axle has motor set: the vehicle cannot drive");
        // The power curve has one entry per 1000 rpm, starting at 0, so n entries reach (n - 1) *
        // 1000. With 8 entries the reach is 7000: a maxRpm of 6999 passes and 7000 is reported.
        // Fewer than two entries make no curve and count as a reach of 0.
        const auto& curve = car->engine.powerArray;
        const float reach = curve.size() < 2 ? 0.0f : static_cast<float>(curve.size() - 1) * 1000.0f;
        if (car->engine.maxRpm >= reach)
            p.report(n, "engine.powerArray",
                     "covers " + std::to_string(int(reach)) + " rpm, short of maxRpm " +
                         std::to_string(int(car->engine.maxRpm)));
    }
}

void sceneContract(const LintScene& s, LintProblems& p) {
    // The checkpoint and sound checks apply only to scenes with a GameplayScript, so menus are not
    // asked for them.
    if (const SceneNode* level = s.carrier<GameplayScript>()) {
        const SceneNode* checkpoints = s.named("LightParent");
        if (!checkpoints) p.report(level, "LightParent", "no checkpoint parent of this name");
        // Only direct children count as checkpoints. The test on `checkpoints` inside the
        // condition keeps the loop from running when the parent was just reported as absent.
        for (size_t i = 0; checkpoints && i < checkpoints->childCount(); ++i)
            if (!checkpoints->child(i)->getComponent<PointHandler>())
                p.report(checkpoints->child(i), "PointHandler", "missing: the checkpoint never advances the chain");
        for (std::string_view sound : {"LevelFailSound", "LevelCompleteSound"}) {
            const SceneNode* n = s.named(sound);
            if (!n) p.report(level, sound, "no node of this name (the end-of-run sound)");
            else if (!n->getComponent<SoundEmitter>()) p.report(n, "SoundEmitter", "missing");
        }
    }
    needName<CarController>(s, p, "Gameplay Handler", "the vehicle reports its crash and finish there",
                            has<GameplayScript>);
    needName<ChangePointerDirectionScript>(s, p, "PointerArrowParent", "the direction changer re-aims it",
                                           has<SmoothLookAt>);
    needName<FinalPositionScript>(s, p, "HelpText", "the final bay shows it");
    needName<FinalPositionScript>(s, p, "Main Camera", "the final bay stops the camera there");
    needName<LevelManager>(s, p, "Main Camera", "vehicles are picked through it");
    needName<LevelSelectionScript>(s, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<LevelSelectionScript>(s, p, "buttonclick", "the click sound", has<SoundEmitter>);
    needName<LevelSelectionScriptScroll>(s, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<LevelSelectionScriptScroll>(s, p, "buttonclick", "the click sound", has<SoundEmitter>);
    needName<BusSelectionScriptNew>(s, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<HorizontalScrollSnapTest>(s, p, "Loading", "the loading overlay", has<ImageWidget>);
    // Looked up by tag rather than by name, so needName does not fit here. One tagged node
    // anywhere in the scene is enough.
    if (const SceneNode* pass = s.carrier<PointHandler>(); pass && !s.tagged("Arrow"))
        p.report(pass, "Arrow", "no node with this tag: passing a checkpoint re-aims it");
    // The needName call for "Gameplay Handler" runs only when the scene has a CarController. This
    // looks from the other side: wherever a GameplayScript exists, its first carrier must have
    // that name.
    if (const SceneNode* level = s.carrier<GameplayScript>(); level && level->name() != "Gameplay Handler")
        p.report(level, "GameplayScript", "must sit on the node named \"Gameplay Handler\"");
}

// Every roster vehicle needs its three camera nodes on every chase camera, or the camera
// stays where it was while the chosen vehicle drives away with the arrow left behind.
void cameraSlots(const LintScene& s, LintProblems& p) {
    const SceneNode* rosterNode = s.carrier<OffRoadVehicleManager>();
    if (!rosterNode) return;
    const auto& roster = rosterNode->getComponent<OffRoadVehicleManager>()->vehicles;
    for (SceneNode* n : s.nodes) {
        const CameraDefault* camera = n->getComponent<CameraDefault>();
        if (!camera) continue;
        // Vehicle numbers start at 1 in the camera fields and in the messages, while the roster
        // vector starts at 0, so vehicle 3 is roster[2].
        for (int v = 1; v <= int(roster.size()); ++v) {
            // An empty roster entry leaves `vehicle` null. Its camera slots must still be filled,
            // but whose nodes they are cannot be compared, so that part is skipped.
            const SceneNode* vehicle = roster[size_t(v) - 1] ? &roster[size_t(v) - 1]->node() : nullptr;
            const CameraDefault::VehicleNodes slots = camera->vehicleNodes(v);
            // Two different gaps are told apart. A null `target` pointer means the camera has no
            // field for this number, and the `continue` keeps the other two pointers from being
            // used. A field that exists but holds nothing is reported in the loop below.
            if (!slots.target) {
                p.report(n, "target" + std::to_string(v), "no camera slot for this roster vehicle");
                continue;
            }
            const std::string number = std::to_string(v);
            // Pairs each slot with the field name to print, so vehicle 2 yields target2,
            // toptarget2 and Fixedtarget2.
            const std::pair<const Handle<SceneNode>*, std::string> fields[] = {
                {slots.target, "target" + number}, {slots.top, "toptarget" + number},
                {slots.fixed, "Fixedtarget" + number}};
            for (const auto& [slot, field] : fields) {
                if (!slot->get()) p.report(n, field, "empty: the camera never follows vehicle " + number);
                else if (vehicle && !isUnder(slot->get(), vehicle))
                    p.report(n, field, slot->get()->path() + " is not a node of vehicle " + number);
            }
        }
    }
}

// The passenger count is shared by every active bay, so a level's bays open one after another:
// one active when the level loads, each other one opened by the bay before it.
void baysInTurn(const LintScene& s, LintProblems& p) {
    // All bays and all nextBay links are gathered before any bay is judged, because a bay may be
    // opened by one that comes later in tree order.
    std::vector<const SceneNode*> bays, opened;
    for (SceneNode* n : s.nodes)
        if (const ParkingPositionScript* bay = n->getComponent<ParkingPositionScript>()) {
            bays.push_back(n);
            if (bay->nextBay) opened.push_back(bay->nextBay.get());
        }
    const SceneNode* firstActive = nullptr;
    for (const SceneNode* bay : bays) {
        const bool isOpened = std::find(opened.begin(), opened.end(), bay) != opened.end();
        // With bays A, B and C where A is active, A opens B and B opens C, nothing is reported. If
        // B is active too, it is reported against A, since `firstActive` keeps the first one
        // found. If B does not open C, then C is reported as never served.
        if (bay->activeSelf() && firstActive)
            p.report(bay, "active", "a second bay open with " + firstActive->path() +
                                        ": the first stop's third passenger releases it too");
        else if (bay->activeSelf()) firstActive = bay;
        else if (!isOpened) p.report(bay, "active", "no bay's nextBay opens it: its stop can never be served");
    }
}

// A lift moves only for the vehicles the handler knows; every roster vehicle needs its own.
void vehicleLifts(const LintScene& s, LintProblems& p) {
    const SceneNode* rosterNode = s.carrier<OffRoadVehicleManager>();
    const SceneNode* liftNode = s.carrier<LifterHanlderScript>();
    if (!rosterNode || !liftNode) return;
    const auto& roster = rosterNode->getComponent<OffRoadVehicleManager>()->vehicles;
    const auto& lifts = liftNode->getComponent<LifterHanlderScript>()->vehicleLifters;
    for (size_t i = 0; i < roster.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Lifts pair with vehicles by position, so the lift at index i belongs to vehicle i + 1. A
        // list shorter than the roster reads as null here and is reported the same way as an empty
        // entry; entries past the roster's end are not checked.
        const SceneNode* lift = i < lifts.size() ? lifts[i].get() : nullptr;
        if (!lift) p.report(liftNode, "vehicleLifters", "no lift for vehicle " + number + ": its lift buttons move nothing");
        else if (roster[i] && !isUnder(lift, &roster[i]->node()))
            p.report(liftNode, "vehicleLifters", lift->path() + " is not a node of vehicle " + number);
    }
}

// A level's canvas shows the driven vehicle's speed (needle and number), gear, engine speed,
// drive aids and health.
void gauges(const LintScene& s, LintProblems& p) {
    const SceneNode* level = s.carrier<GameplayScript>();
    if (!level) return;
    // Gauge problems are reported on the level's node, because an absent gauge has no node of its
    // own to name.
    auto need = [&](bool ok, std::string_view field, std::string_view what) {
        if (!ok) p.report(level, field, what);
    };
    const SceneNode* meterNode = s.carrier<meterObjectController>();
    const meterObjectController* meter = meterNode ? meterNode->getComponent<meterObjectController>() : nullptr;
    need(meter, "meterObjectController", "no dashboard: the player never sees speed or gear");
    // Runs only when a meter was found, so an absent dashboard gives one line rather than two.
    if (meter) need(meter->Speed && meter->Gear && meter->racingNeedel, "meterObjectController", "speed, gear or needle unset");
    const SceneNode* aidsNode = s.carrier<DriveAidsDisplay>();
    const DriveAidsDisplay* aids = aidsNode ? aidsNode->getComponent<DriveAidsDisplay>() : nullptr;
    need(aids && aids->Rpm && aids->AwdLamp && aids->AbsLamp, "DriveAidsDisplay",
         "no engine speed or AWD/ABS lamps: Q and E change nothing the player can see");
    need(s.carrier<HealthBarTint>() != nullptr, "HealthBarTint", "no health bar that reads as the vehicle's health");
}

// Every call a scene binds must reach its operation, and every scene link a scene of the index.
void buttonTargets(const LintScene& s, LintProblems& p) {
    for (SceneNode* n : s.nodes) {
        // An unbound onClick is skipped, so a button that does nothing is no problem here. check()
        // returns an empty string when the call resolves and the reason when it does not.
        if (const UiButton* b = n->getComponent<UiButton>(); b && b->onClick.bound())
            if (std::string why = b->onClick.check(); !why.empty()) p.report(n, "onClick", why);
        if (const UiScrollView* v = n->getComponent<UiScrollView>()) {
            for (const auto& [call, field] : {std::pair{&v->onBeginDrag, "onBeginDrag"}, {&v->onEndDrag, "onEndDrag"}})
                if (call->bound())
                    if (std::string why = call->check(); !why.empty()) p.report(n, field, why);
        }
        // Here each event is a list of calls, so every entry is checked on its own and one button
        // can give several lines.
        if (const HoldButton* hold = n->getComponent<HoldButton>()) {
            for (const auto& [calls, field] : {std::pair{&hold->onPress, "onPress"}, {&hold->onRelease, "onRelease"}})
                for (const UiCall& call : *calls)
                    if (std::string why = call.check(); !why.empty()) p.report(n, field, why);
        }
        if (const SceneLink* link = n->getComponent<SceneLink>(); link && !s.hasScene(link->scene))
            p.report(n, "scene", "\"" + link->scene + "\" is no scene of the index");
    }
}

// Two visible buttons that overlap at 1280×720 hide part of one under the other. A button drawn
// over the whole of an earlier one is a cover (a lock on a locked card), not a layout fault.
void buttonOverlaps(const LintScene& s, LintProblems& p) {
    std::vector<std::pair<const SceneNode*, UiBox>> shown;
    for (SceneNode* n : s.nodes) {
        // Uses activeInHierarchy, so a button under a hidden panel does not count as visible.
        // Ordinary buttons and held controls go into one list and are compared with each other as
        // well.
        if (!n->activeInHierarchy() || (!n->getComponent<UiButton>() && !n->getComponent<HoldButton>())) continue;
        const UiRect* rect = n->getComponent<UiRect>();
        if (!rect || n->getComponentInChildren<UiScrollView>()) continue;
        bool scrolled = false;  // a strip's buttons slide past each other's clip
        for (const SceneNode* a = n->parent(); a && !scrolled; a = a->parent()) scrolled = has<UiScrollView>(*a);
        if (scrolled) continue;
        shown.emplace_back(n, rect->canvasRect());
    }
    // Each pair is compared once. `a` comes earlier in tree order than `b`, and the cover test
    // depends on that order.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const UiBox &a = shown[i].second, &b = shown[j].second;
            // Width and height of the shared area, negative when the boxes lie apart. With `a`
            // spanning x 0 to 100 and `b` 90 to 190, w is 10; buttons that only touch give 0 and
            // stay within the half-unit tolerance.
            const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
            const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
            // Only the later button can be a cover, and it must span all of the earlier one to
            // within 0.5. A small button placed on top of a larger earlier one is therefore still
            // reported.
            const bool covers = b.min.x <= a.min.x + 0.5f && b.min.y <= a.min.y + 0.5f &&
                                b.max.x >= a.max.x - 0.5f && b.max.y >= a.max.y - 0.5f;
            if (w > 0.5f && h > 0.5f && !covers) p.report(shown[i].first, "UiRect", "overlaps " + shown[j].first->path());
        }
}

// Table order is printing order. Only the overlap rule sets `touchToo`, because the on-screen
// controls add buttons that can collide. The array has static storage, so the span that lintRules
// returns stays valid for the whole run.
constexpr LintRule kRules[] = {
    {"drive trains: a motor axle and a power curve up to the top rpm", driveTrains},
    {"scene contract: the names and tags the components look up", sceneContract},
    {"camera slots: every roster vehicle on every chase camera", cameraSlots},
    {"bays: a level's passenger bays open one after another", baysInTurn},
    {"lifts: every roster vehicle's own lift in the lift handler", vehicleLifts},
    {"gauges: speed, gear, rpm, AWD/ABS lamps and health on every level canvas", gauges},
    {"button targets: every bound call and scene link resolves", buttonTargets},
    {"button overlaps: no two visible buttons overlap at 1280x720, on-screen controls too", buttonOverlaps, true},
    {"course: no climb on the line steeper than a roster vehicle's measured limit without a way round",
     courseDrivable},
    {"course props: hurdles on or beside the line (some on every level after the first), no fail volume across it",
     courseProps},
    {"surfaces: every terrain under the line has a surface map whose ids name surfaces", surfaceCoverage},
};

}  // namespace

std::span<const LintRule> lintRules() { return kRules; }
