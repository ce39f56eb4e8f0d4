#pragma once
// The frame-time overlay (F3): frame time, the time the physics steps took, the steps per
// frame, and the renderer's draw calls, averaged over the last two seconds, with what the last
// frame drew.

#include <array>
#include <cstddef>

struct RenderStats;

struct FrameSample {
    float frameMs = 0;    ///< whole frame, real time
    float updateMs = 0;   ///< game logic and physics (the runtime's frame)
    float physicsMs = 0;  ///< from the frame's start to the end of its last physics step
    float renderMs = 0;   ///< 3D view and UI drawing, to the buffer swap
    int steps = 0;        ///< physics steps run this frame
    int drawCalls = 0;
};

class FrameStats {
public:
    static constexpr size_t kHistory = 120;  ///< frames kept for the graph and the averages

    void add(const FrameSample& s);
    FrameSample average() const;  ///< over the last kHistory frames (or fewer at the start)
    FrameSample last() const { return count_ ? samples_[(next_ + kHistory - 1) % kHistory] : FrameSample{}; }
    /// Draws the overlay window (Dear ImGui) in the top-left corner.
    void draw(const RenderStats& lastFrame) const;

private:
    std::array<FrameSample, kHistory> samples_{};
    size_t count_ = 0, next_ = 0;
};
