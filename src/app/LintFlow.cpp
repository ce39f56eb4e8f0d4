#include "app/LintFlow.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "app/LintRules.h"
#include "engine/core/Runtime.h"
#include "frontend/ProgressKeys.h"
#include "platform/UiButton.h"

namespace {

constexpr const char* kHome = "MainMenu";
constexpr float kFrame = 0.1f;     ///< s per frame while waiting for a scene to load
constexpr int kWaitFrames = 400;   ///< 40 s: long enough for a loading overlay or an advert

using Graph = std::map<std::string, std::set<std::string>>;

/// Loads `scene` fresh, runs `act` on it, and returns the scene loaded within the wait, or "".
template <class Act> std::string whereItLeads(Runtime& rt, const std::string& scene, Act act) {
    // A player who has unlocked every level: the flow asks where a screen can lead, not what
    // the first visit allows.
    rt.store().setInt(kTotalLevels, kLevelCount + 1);
    if (!rt.loadSceneNow(scene).empty()) return "";
    rt.frame(1.0f / 60.0f);
    std::string next;
    rt.onSceneLoaded = [&](const std::string& name) { next = name; };
    act(*rt.scene());
    for (int i = 0; i < kWaitFrames && next.empty(); ++i) rt.frame(kFrame);
    rt.onSceneLoaded = nullptr;
    return next;
}

std::set<std::string> reach(const Graph& g, const std::string& from) {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        std::string s = todo.back();
        todo.pop_back();
        if (auto it = g.find(s); it != g.end())
            for (const std::string& t : it->second)
                if (seen.insert(t).second) todo.push_back(t);
    }
    return seen;
}

}  // namespace

int checkFlow(Runtime& rt, const std::vector<std::string>& scenes, const std::vector<std::string>& testBeds) {
    Graph forward, backward;
    for (const std::string& scene : scenes) {
        auto add = [&](const std::string& to) {
            if (to.empty()) return;
            forward[scene].insert(to);
            backward[to].insert(scene);
        };
        add(whereItLeads(rt, scene, [](Scene&) {}));
        if (!rt.loadSceneNow(scene).empty()) continue;
        std::vector<SceneNode*> nodes;
        collectNodes(rt.scene()->root(), nodes);
        std::vector<std::string> buttons;
        for (SceneNode* n : nodes)
            if (const UiButton* b = n->getComponent<UiButton>(); b && b->onClick.bound()) buttons.push_back(n->path());
        for (const std::string& path : buttons)
            add(whereItLeads(rt, scene, [&](Scene& s) {
                if (SceneNode* n = s.root().findChild(path.substr(1)))
                    if (UiButton* b = n->getComponent<UiButton>()) b->onClick.run();
            }));
    }
    const std::set<std::string> reachable = reach(forward, kHome), leadsHome = reach(backward, kHome);
    int problems = 0;
    for (const std::string& scene : scenes) {
        if (std::find(testBeds.begin(), testBeds.end(), scene) != testBeds.end()) continue;
        LintProblems p{scene};
        if (!reachable.count(scene)) p.report(nullptr, "flow", "no way to this scene from MainMenu");
        if (!leadsHome.count(scene)) p.report(nullptr, "flow", "no way from this scene back to MainMenu");
        problems += p.count;
    }
    return problems;
}
