// The shipped front-end screens as the player reads them: what each card says matches the
// picture it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/PictureLibrary.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"
#include "support/MemoryStore.h"

namespace {
struct ShippedScreen {
    explicit ShippedScreen(const std::string& name) : library(OFFROAD_SHIPPED_ASSETS), runtime(library, store) {
        EXPECT_EQ(library.loadIndex(), "");
        runtime.addSystem(ui);
        EXPECT_EQ(runtime.loadSceneNow(name), "");
        runtime.frame(1.0f / 60.0f);
    }
    Scene& scene() { return *runtime.scene(); }
    MemoryStore store;
    AssetLibrary library;
    Runtime runtime;
    UiSystem ui;
};
}  // namespace

TEST(ScreenLayout, EnvironmentCardsAreNamedForTheLandTheyShow) {
    for (const char* name : {"Evnironment Selection", "Environment Selection"}) {
        ShippedScreen screen(name);
        int cards = 0;
        for (const char* card : {"/Canvas/Hills", "/Canvas/Desert", "/Canvas/Snow"}) {
            SceneNode* n = UiSystem::nodeAt(screen.scene(), card);
            ASSERT_TRUE(n) << name << ": " << card;
            const ImageWidget* picture = n->getComponent<ImageWidget>();
            const std::string* label = UiSystem::textAt(screen.scene(), std::string(card) + "/Label");
            ASSERT_TRUE(picture && label) << name << ": " << card;
            EXPECT_EQ(*label, landscapeShown(picture->picture)) << name << ": " << card << " shows " << picture->picture;
            ++cards;
        }
        EXPECT_EQ(cards, 3);
    }
}
