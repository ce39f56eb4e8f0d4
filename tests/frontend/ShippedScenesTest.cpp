// Every shipped front-end scene loads, and every button, scroll view and scene link in it is
// bound to something that exists.
#include <functional>

#include "FrontendFixture.h"
#include "frontend/SceneLink.h"
#include "platform/UiButton.h"
#include "platform/UiScrollView.h"

TEST_F(FrontendTest, EveryBindingInTheShippedScenesResolves) {
    for (const std::string& name : frontEndScenes()) {
        restart(name);
        int buttons = 0;
        std::function<void(SceneNode&)> visit = [&](SceneNode& n) {
            if (auto* b = n.getComponent<UiButton>()) {
                ++buttons;
                EXPECT_EQ(b->onClick.check(), "") << name << ": " << n.path();
            }
            if (auto* v = n.getComponent<UiScrollView>()) {
                EXPECT_TRUE(v->content) << name << ": " << n.path();
                for (const UiCall* call : {&v->onBeginDrag, &v->onEndDrag}) {
                    if (call->bound()) {
                        EXPECT_EQ(call->check(), "") << name << ": " << n.path();
                    }
                }
            }
            if (auto* link = n.getComponent<SceneLink>()) {
                EXPECT_GE(library->sceneIndex(link->scene), 0) << name << ": " << n.path() << " -> " << link->scene;
            }
            for (size_t i = 0; i < n.childCount(); ++i) visit(*n.child(i));
        };
        visit(scene().root());
        EXPECT_GT(buttons, 0) << name;
    }
}
