// Order of moments, activation, removal and scene switching on the real runtime.
#include "RuntimeFixture.h"

#include <algorithm>

namespace {
// B sits inside A to show parent and child order; C starts inactive to show what activation
// brings.
const char* kNested = R"({"nodes": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
   "children": [{"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "C"}]}
]})";

// Keeps the entries that start with the prefix, in log order: rfind with position 0 can match only
// at the start.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}
}  // namespace

TEST_F(RuntimeTest, MomentsRunInDocumentedOrderForNestedNodes) {
    load(kNested);
    // Parent before child, each component created then enabled; the inactive node sleeps.
    EXPECT_EQ(log(), (std::vector<std::string>{"A:create", "A:enable", "B:create", "B:enable"}));
    log().clear();
    frames(1);
    // Each moment visits both nodes before the next moment begins, so B:first comes ahead of
    // A:frame. Physics steps leave no entry because Recorder only counts them.
    EXPECT_EQ(log(), (std::vector<std::string>{"A:first", "B:first", "A:frame", "B:frame", "A:after", "B:after",
                                               "A:gui", "B:gui"}));
}

TEST_F(RuntimeTest, NodeActivatedLaterGetsCreateEnableThenFirstFrameBeforeItsFrame) {
    Scene& scene = load(kNested);
    frames(2);
    log().clear();
    // Create and enable run inside setActive, before any frame. The node is reached through the
    // root because Scene::find passes over inactive nodes.
    scene.root().findChild("C")->setActive(true);
    EXPECT_EQ(log(), (std::vector<std::string>{"C:create", "C:enable"}));
    log().clear();
    frames(1);
    auto c = only(log(), "C:");
    EXPECT_EQ(c, (std::vector<std::string>{"C:first", "C:frame", "C:after", "C:gui"}));
    log().clear();
    scene.root().findChild("C")->setActive(false);
    scene.root().findChild("C")->setActive(true);
    // Created once; enabled again without a second first frame.
    frames(1);
    EXPECT_EQ(only(log(), "C:"), (std::vector<std::string>{"C:disable", "C:enable", "C:frame", "C:after", "C:gui"}));
}

TEST_F(RuntimeTest, InactiveParentHidesChildrenFromFind) {
    Scene& scene = load(R"({"nodes": [
      {"name": "P", "active": false, "tag": "T", "children": [{"name": "Kid", "tag": "T"}]},
      {"name": "Q", "tag": "T"}]})");
    EXPECT_EQ(scene.find("Kid"), nullptr);
    // P carries the tag too and stands first in the file, but it is inactive, so Q is the answer.
    EXPECT_EQ(scene.findWithTag("T"), scene.find("Q"));
    scene.root().findChild("P")->setActive(true);
    EXPECT_EQ(scene.find("Kid"), scene.root().findChild("P/Kid"));
    // P, Kid and Q: activating the parent brought back its child, which was itself never switched
    // off.
    EXPECT_EQ(scene.findAllWithTag("T").size(), 3u);
    EXPECT_EQ(scene.find("P/Kid"), scene.find("Kid"));
}

TEST_F(RuntimeTest, RemovalTakesEffectAtEndOfFrameAndHandlesThenReadEmpty) {
    Scene& scene = load(kNested);
    frames(1);
    SceneNode* a = scene.find("A");
    Recorder* b = scene.find("B")->getComponent<Recorder>();
    // Handles can be asked after the removal whether their object still exists; the raw pointers a
    // and b must not be used once that frame has ended.
    Handle<SceneNode> handle(a);
    Handle<Recorder> compHandle(b);
    log().clear();
    // Only A is asked to go. B goes with it as its child, which the empty component handle and
    // B:destroy confirm.
    a->destroy();
    // Still there during the frame that asked for it.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(a->isDestroyed());
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(scene.root().findChild("A"), nullptr);
    EXPECT_NE(std::find(log().begin(), log().end(), "B:destroy"), log().end());
    // The log was cleared before destroy, so even the frame that carries out the removal gave A no
    // frame moment.
    EXPECT_EQ(only(log(), "A:frame").size(), 0u);  // removed nodes get no more moments
}

TEST_F(RuntimeTest, SceneSwitchHappensAtEndOfFrame) {
    assets.scene("First", R"({"nodes": [{"name": "One", "components": [{"type": "Recorder", "label": "one"}]}]})");
    assets.scene("Second", R"({"nodes": [{"name": "Two", "components": [{"type": "Recorder", "label": "two"}]}]})");
    loadNamed("First");
    frames(1);
    log().clear();
    // Only records the request; the current scene stays in place until the frame ends.
    runtime->loadScene("Second");
    EXPECT_EQ(runtime->currentSceneName(), "First");
    frames(1);
    // The old scene finished its frame, then went; the new one was created.
    EXPECT_EQ(log(), (std::vector<std::string>{"one:frame", "one:after", "one:gui", "one:disable", "one:destroy",
                                               "two:create", "two:enable"}));
    EXPECT_EQ(runtime->currentSceneName(), "Second");
    EXPECT_EQ(runtime->currentSceneIndex(), 1);
    // Scenes can also be chosen by index, counted from 0 in the order they were added, so this
    // returns to First.
    runtime->loadScene(0);
    frames(1);
    EXPECT_EQ(runtime->currentSceneName(), "First");
}
