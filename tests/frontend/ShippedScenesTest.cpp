// Every shipped front-end scene loads, every button, scroll view and scene link in it is bound
// to something that exists, and every button a screen shows can be reached by the pointer.
#include <functional>

#include "FrontendFixture.h"
#include "frontend/SceneLink.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"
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

TEST_F(FrontendTest, EveryShownButtonLiesOnScreenAndTakesThePointer) {
    // Buttons that are covered on purpose on a new installation.
    auto coveredByDesign = [](const std::string& scene, const std::string& path) {
        return (scene == "LevelSelection" && path.rfind("/Canvas/Levels/Level ", 0) == 0 && path != "/Canvas/Levels/Level 1") ||
               (scene == "TestBusSelection" && path == "/Canvas/Fork 2");
    };
    UiBox screen = UiCanvas::canvasBox();
    for (const std::string& name : frontEndScenes()) {
        restart(name);
        frames(1);
        std::function<void(SceneNode&)> visit = [&](SceneNode& n) {
            if (!n.activeInHierarchy()) return;
            // The content of a scroll view may lie outside it until scrolled to.
            if (n.getComponent<UiScrollView>()) return;
            if (n.getComponent<UiButton>() && !coveredByDesign(name, n.path())) {
                UiBox box = n.getComponent<UiRect>()->canvasRect();
                EXPECT_TRUE(screen.contains(box.min) && screen.contains(box.max)) << name << ": " << n.path() << " leaves the screen";
                SceneNode* hit = ui.hitTest(scene(), UiCanvas::toScreen(box.center()));
                SceneNode* taker = hit;
                while (taker && !taker->getComponent<UiButton>()) taker = taker->parent();
                EXPECT_EQ(taker, &n) << name << ": " << n.path() << " is covered by " << (hit ? hit->path() : "nothing");
            }
            for (size_t i = 0; i < n.childCount(); ++i) visit(*n.child(i));
        };
        visit(scene().root());
    }
}

TEST_F(FrontendTest, AddedMenuEntriesAreNamedForWhereTheyLead) {
    // Rows: the entries that are not the classic screens' own buttons, their label, and the
    // screen they open. None promises more than that screen gives.
    struct Entry {
        const char *scene, *button, *label, *opens;
    } entries[] = {
        {"MainMenu", "/Canvas/Menu Buttons/Browse Levels", "Browse Levels", "LevelSelectionScroll"},
        {"LevelSelection", "/Canvas/Free Drive", "Free Drive", "BusSelectionNew"},
        {"LevelSelection", "/Canvas/Demo Drive", "Demo Drive", "TestBusSelection"},
        {"BusSelection", "/Canvas/Menu", "Menu", "MainMenu"},
    };
    for (const Entry& e : entries) {
        restart(e.scene);
        frames(1);
        EXPECT_EQ(text(std::string(e.button) + "/Label"), e.label) << e.scene;
        ASSERT_EQ(click(e.button), "") << e.scene;
        frames(1);
        EXPECT_EQ(sceneName(), e.opens) << e.button;
    }
}
