// The frame loop allocates nothing once a scene runs: moments, physics steps, finds and
// repeating delayed calls all work on memory reserved at load time.
#include "RuntimeFixture.h"

#include "support/CountingAllocator.h"

TEST_F(RuntimeTest, FramesAllocateNothingAfterWarmUp) {
    Scene& scene = load(R"({"nodes": [
      {"name": "A", "tag": "Player", "components": [{"type": "Recorder", "label": "a"}],
       "children": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]}]})");
    Recorder* a = scene.find("A")->getComponent<Recorder>();
    a->invokeRepeating("Tick", 0.1f, 0.1f);
    log().reserve(100000);
    frames(30);
    long before = allocationCount();
    for (int i = 0; i < 600; ++i) {
        runtime->frame(1.0f / 60.0f);
        (void)scene.find("B");
        (void)scene.findWithTag("Player");
        (void)scene.findFirstActive<Recorder>();
    }
    // The recorder's log lines are short enough to live inside their strings.
    EXPECT_EQ(allocationCount() - before, 0) << "allocations in 600 frames";
    EXPECT_GT(a->ticks, 50);
}
