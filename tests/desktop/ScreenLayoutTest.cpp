// The shipped front-end screens as the player reads them: what each card says matches the
// picture it shows, and at the common window shapes nothing overlaps, leaves the window or
// sits under the advert banner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "desktop/AdOverlay.h"
#include "desktop/ClearSpot.h"
#include "desktop/DesktopGame.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "desktop/PictureLibrary.h"
#include "desktop/TextLayout.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"
#include "support/MemoryStore.h"

namespace {
// Loads one shipped scene with the real assets and an in-memory store, then runs a single frame so
// that the interface has been laid out when the test looks at it. The canvas size must be set
// before this is built.
struct ShippedScreen {
    explicit ShippedScreen(const std::string& name) : library(OFFROAD_SHIPPED_ASSETS), runtime(library, store) {
        registerGameComponents();
        registerPhysicsComponents();  // the garage's vehicles stand still without a physics world
        EXPECT_EQ(library.loadIndex(), "");
        // Added before the scene is loaded, so the interface system is there from the scene's
        // first frame.
        runtime.addSystem(ui);
        EXPECT_EQ(runtime.loadSceneNow(name), "");
        runtime.frame(1.0f / 60.0f);
    }
    Scene& scene() { return *runtime.scene(); }
    // Members are built in this order and destroyed in reverse. The runtime is constructed from
    // the library and the store, so both must stay above it.
    MemoryStore store;
    AssetLibrary library;
    UiSystem ui;  // outlives the runtime, which tells its systems when the scene unloads
    Runtime runtime;
};
}  // namespace

TEST(ScreenLayout, EnvironmentCardsAreNamedForTheLandTheyShow) {
    // Both spellings are names that scenes are loaded by, so they have to stay exactly as written.
    for (const char* name : {"Evnironment Selection", "Environment Selection"}) {
        ShippedScreen screen(name);
        int cards = 0;
        for (const char* card : {"/Canvas/Hills", "/Canvas/Desert", "/Canvas/Snow"}) {
            SceneNode* n = UiSystem::nodeAt(screen.scene(), card);
            ASSERT_TRUE(n) << name << ": " << card;
            const ImageWidget* picture = n->getComponent<ImageWidget>();
            const std::string* label = UiSystem::textAt(screen.scene(), std::string(card) + "/Label");
            // Stops here if either is absent, since both pointers are followed on the next line.
            ASSERT_TRUE(picture && label) << name << ": " << card;
            // The expected words are derived from the picture's own name, so swapping a card's
            // picture without its label fails.
            EXPECT_EQ(*label, landscapeShown(picture->picture)) << name << ": " << card << " shows " << picture->picture;
            ++cards;
        }
        EXPECT_EQ(cards, 3);
    }
}

namespace {
// Boxes must share more than half a unit on both axes. With x ranges 0–100 and 99.6–200 the shared
// 0.4 is ignored, because 99.6 is not below 99.5.
bool overlap(const UiBox& a, const UiBox& b) {
    constexpr float kTouch = 0.5f;  // canvas units: edges that meet do not overlap
    return a.min.x < b.max.x - kTouch && b.min.x < a.max.x - kTouch && a.min.y < b.max.y - kTouch && b.min.y < a.max.y - kTouch;
}
// The slack is lenient here too: an edge 0.4 outside still counts as inside, one 0.6 outside does
// not.
bool inside(const UiBox& inner, const UiBox& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack && inner.max.x <= outer.max.x + kSlack &&
           inner.max.y <= outer.max.y + kSlack;
}
// Starts at the parent, so a node is not its own ancestor.
bool isAncestor(const SceneNode& a, const SceneNode& b) {
    for (const SceneNode* n = b.parent(); n; n = n->parent())
        if (n == &a) return true;
    return false;
}
/// What the player reads or presses: buttons and texts not on a button, each in its box in
/// canvas units, leaving out what the scroll view that holds it clips away.
struct Item {
    // Borrowed from the scene, so an Item must not outlive the ShippedScreen it came from.
    SceneNode* node;
    UiBox box;
};
// Walks the active nodes from the root, handing the current scroll view's box down as the clip. It
// also checks each item against the window as it goes, so a caller can fail here before it
// compares anything. `where` only labels those failures.
std::vector<Item> readableItems(Scene& scene, const std::string& where) {
    std::vector<Item> items;
    UiBox canvas = UiCanvas::canvasBox();
    std::function<void(SceneNode&, const UiBox*)> visit = [&](SceneNode& n, const UiBox* clip) {
        // Returning here drops the whole subtree, so closed dialogs are not counted.
        if (!n.activeInHierarchy()) return;
        UiRect* rect = n.getComponent<UiRect>();
        // A node without a UiRect stands for the whole canvas.
        UiBox box = rect ? rect->canvasRect() : canvas;
        bool button = n.getComponent<UiButton>() != nullptr;
        const TextLabel* label = n.getComponent<TextLabel>();
        // Only the direct parent is looked at. A text deeper inside a button becomes an item of
        // its own, and callers that compare pairs must allow for that.
        bool onButton = n.parent() && n.parent()->getComponent<UiButton>();
        bool text = label && !label->text.empty() && !onButton;
        // An item that is only partly within the scroll view is left out as well, because its full
        // box would claim room it does not visibly take.
        if ((button || text) && (!clip || inside(box, *clip))) {
            EXPECT_TRUE(inside(box, canvas)) << where << ": " << n.path() << " leaves the window";
            items.push_back({&n, box});
        }
        UiBox view = box;
        // The scroll view itself is judged by the outer clip, and its children by its own box,
        // which replaces the outer one. `view` lives in this call, which outlasts the visits to
        // the children, so the pointer stays good.
        const UiBox* inner = n.getComponent<UiScrollView>() ? &view : clip;
        for (size_t i = 0; i < n.childCount(); ++i) visit(*n.child(i), inner);
    };
    visit(scene.root(), nullptr);
    return items;
}

/// Lock markers lie over what they lock on purpose; so does anything on them.
bool locksSomething(const SceneNode& n) {
    // Starts at the node itself, so a marker counts as well as whatever hangs below it. The match
    // is on the start of the name: "Lock Picture" qualifies.
    for (const SceneNode* p = &n; p; p = p->parent())
        if (p->name().rfind("Lock", 0) == 0) return true;
    return false;
}
}  // namespace

TEST(ScreenLayout, EveryScreenFitsWithoutOverlapsAtCommonWindowSizes) {
    const char* scenes[] = {"MainMenu", "Evnironment Selection", "Environment Selection", "BusSelection", "LevelSelection",
                            "LevelSelectionScroll", "BusSelectionNew", "TestBusSelection"};
    const Vec2 windows[] = {{1280, 720}, {1280, 800}, {1024, 768}};
    for (Vec2 window : windows) {
        // The size is shared by everything that uses UiCanvas, so it is set before the screen is
        // built and put back at the end of the test.
        UiCanvas::setScreenSize(window);
        for (const char* name : scenes) {
            ShippedScreen screen(name);
            screen.runtime.frame(1.0f / 60.0f);  // the layout after the first frame's changes
            const std::string where = std::string(name) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
            std::vector<Item> items = readableItems(screen.scene(), where);
            for (size_t i = 0; i < items.size(); ++i) {
                // Starting at i + 1 takes each pair once and never compares an item with itself.
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const Item &a = items[i], &b = items[j];
                    // A child normally lies within its parent's box, which is no fault in the
                    // layout.
                    if (isAncestor(*a.node, *b.node) || isAncestor(*b.node, *a.node)) continue;
                    if (locksSomething(*a.node) || locksSomething(*b.node)) continue;
                    EXPECT_FALSE(overlap(a.box, b.box)) << where << ": " << a.node->path() << " overlaps " << b.node->path();
                }
                if (std::string(name) != "BusSelection") {  // the one screen without a banner
                    EXPECT_FALSE(overlap(items[i].box, AdOverlay::bannerCanvasBox()))
                        << where << ": " << items[i].node->path() << " lies under the advert banner";
                }
            }
        }
    }
    // Later tests in the same process would otherwise inherit the last window size.
    UiCanvas::setScreenSize({UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight});
}

TEST(ScreenLayout, EveryTextFitsItsBoxInTheGameFontAtCommonWindowSizes) {
    TextMeasure font;
    // Without the font the measurements would mean nothing, so the test stops.
    ASSERT_TRUE(font.loaded()) << kGameFontFile;
    constexpr float kSlack = 1.0f;  // px of rounding
    const char* scenes[] = {"MainMenu", "Evnironment Selection", "Environment Selection", "BusSelection", "LevelSelection",
                            "LevelSelectionScroll", "BusSelectionNew", "TestBusSelection", "Level1", "Level2", "Level3",
                            "Level4", "Level5", "Level6", "Level7", "Level8", "Level9", "Level10", "FreeMode"};
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1280, 800}, Vec2{1024, 768}}) {
        UiCanvas::setScreenSize(window);
        for (const char* name : scenes) {
            ShippedScreen screen(name);
            const std::string where = std::string(name) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
            // Hidden dialogs too: each shows at some point.
            std::function<void(SceneNode&)> visit = [&](SceneNode& n) {
                const TextLabel* label = n.getComponent<TextLabel>();
                const UiRect* rect = n.getComponent<UiRect>();
                if (label && rect && !label->text.empty()) {
                    UiBox box = rect->screenRect();
                    // Font sizes are in canvas units while the box is in pixels, so the size is
                    // scaled to match, and kept to at least one pixel.
                    float size = std::max(1.0f, label->fontSize * UiCanvas::scaleFactor());
                    // The text is wrapped at the box width. A box narrower than one font size is
                    // wrapped at the font size instead, and then has to pass the width check
                    // below.
                    Vec2 text = font.measure(label->text, size, std::max(box.size().x, size));
                    // Wrapped text can still be too wide when a single word does not fit on a
                    // line.
                    EXPECT_LE(text.x, box.size().x + kSlack)
                        << where << ": \"" << label->text << "\" in " << n.path() << " is wider than its box";
                    // The height allowed grows with the line spacing, because the measured height
                    // is compared with the box scaled by it.
                    EXPECT_LE(text.y, box.size().y * kTextLineSpacing + kSlack)
                        << where << ": \"" << label->text << "\" in " << n.path() << " is taller than its box";
                }
                for (size_t i = 0; i < n.childCount(); ++i) visit(*n.child(i));
            };
            visit(screen.scene().root());
        }
    }
    UiCanvas::setScreenSize({UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight});
}

TEST(ScreenLayout, TheKeyHintFindsRoomOverNothingOnEveryScreen) {
    TextMeasure font;
    ASSERT_TRUE(font.loaded()) << kGameFontFile;
    // The game font is wider than the window font the hint is drawn in: a safe size.
    const Vec2 hint = font.measure(DesktopGame::kKeyHint, DesktopGame::kWindowFontSize, 1e9f);
    const char* scenes[] = {"MainMenu", "Evnironment Selection", "Environment Selection", "BusSelection", "LevelSelection",
                            "LevelSelectionScroll", "BusSelectionNew", "TestBusSelection", "Level1", "FreeMode"};
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1280, 800}, Vec2{1024, 768}}) {
        UiCanvas::setScreenSize(window);
        for (const char* name : scenes) {
            ShippedScreen screen(name);
            // A second frame, so changes made during the first are in the layout before room is
            // sought.
            screen.runtime.frame(1.0f / 60.0f);
            const std::string where = std::string(name) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
            std::vector<UiBox> taken;
            drawnBoxes(screen.scene(), screen.ui, window, taken);
            UiBox banner = AdOverlay::bannerCanvasBox();
            // The list is in window pixels, so the banner is converted from canvas units before it
            // joins.
            taken.push_back({UiCanvas::toScreen(banner.min), UiCanvas::toScreen(banner.max)});
            std::optional<UiBox> spot = clearSpot(hint, window, taken, 10.0f);
            // An assertion, because the spot is dereferenced next.
            ASSERT_TRUE(spot) << where << ": no room for the key hint";
            // Back to canvas units, the space that inside(), overlap() and the item boxes use.
            UiBox inCanvas{UiCanvas::toCanvas(spot->min), UiCanvas::toCanvas(spot->max)};
            EXPECT_TRUE(inside(inCanvas, UiCanvas::canvasBox())) << where;
            EXPECT_FALSE(overlap(inCanvas, banner)) << where << ": the key hint lies on the banner";
            // Checks the answer against a separately gathered list, so a control that drawnBoxes()
            // left out would still be noticed.
            for (const Item& item : readableItems(screen.scene(), where))
                EXPECT_FALSE(overlap(inCanvas, item.box)) << where << ": the key hint lies on " << item.node->path();
        }
    }
    UiCanvas::setScreenSize({UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight});
}

TEST(ScreenLayout, TheGarageStatsLieClearOfTheVehicleAndEveryButton) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1280, 800}, Vec2{1024, 768}}) {
        UiCanvas::setScreenSize(window);
        ShippedScreen screen("BusSelection");
        const std::string at = "at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
        SceneNode* stats = UiSystem::nodeAt(screen.scene(), "/Canvas/Stats");
        ASSERT_TRUE(stats && stats->activeInHierarchy()) << at;
        UiBox box = stats->getComponent<UiRect>()->canvasRect();
        EXPECT_TRUE(inside(box, UiCanvas::canvasBox())) << at;
        // The boxes are compared whether or not the picture is showing, so the stats stay clear of
        // the lock picture for an unlocked vehicle too.
        for (const char* picture : {"/Canvas/Showroom", "/Canvas/Lock Picture"})
            EXPECT_FALSE(overlap(box, UiSystem::nodeAt(screen.scene(), picture)->getComponent<UiRect>()->canvasRect())) << at << ": " << picture;
        std::function<void(SceneNode&)> visit = [&](SceneNode& n) {
            if (!n.activeInHierarchy()) return;  // dialogs lie over everything while open
            // A button is expected to carry a UiRect, which is used here without a check.
            if (n.getComponent<UiButton>()) {
                EXPECT_FALSE(overlap(box, n.getComponent<UiRect>()->canvasRect())) << at << ": " << n.path();
            }
            for (size_t i = 0; i < n.childCount(); ++i) visit(*n.child(i));
        };
        visit(screen.scene().root());
    }
    UiCanvas::setScreenSize({UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight});
}
