// The front-end screens allocate nothing per frame once running: the garage at rest and while
// its strip is dragged, the main menu with its slideshow.
#include "FrontendFixture.h"

#include "support/CountingAllocator.h"

TEST_F(FrontendTest, GarageFramesAllocateNothing) {
    long atStart = allocationCount();
    launch("BusSelection");
    ASSERT_GT(allocationCount(), atStart) << "the counter sees allocations";
    seconds(1);
    long before = allocationCount();
    seconds(5);
    EXPECT_EQ(allocationCount() - before, 0) << "at rest";
    ASSERT_EQ(ui.dragNode(scene(), "/Canvas/Strip View", {-2000, 0}), "");
    frames(1);
    before = allocationCount();
    frames(UiSystem::kScriptedDragFrames - 2);
    EXPECT_EQ(allocationCount() - before, 0) << "while dragging";
}

TEST_F(FrontendTest, MainMenuFramesAllocateNothing) {
    launch("MainMenu");
    seconds(1);
    long before = allocationCount();
    seconds(30);  // five pictures of the slideshow
    EXPECT_EQ(allocationCount() - before, 0);
}
