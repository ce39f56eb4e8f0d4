/*
 * Keeps a ring of recent frame samples and shows their averages and a graph in an ImGui overlay.
 * add() overwrites the oldest sample once the ring is full; average() and draw() read the same
 * ring through its write position and fill count. draw() must run inside an ImGui frame, and takes
 * the last frame's renderer counts from its caller instead of the ring.
 */
#include "desktop/FrameStats.h"

#include <algorithm>

#include <imgui.h>

#include "desktop/SceneRenderer.h"

void FrameStats::add(const FrameSample& s) {
    // The write position wraps from 119 to 0, while the count stops at 120.
    samples_[next_] = s;
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

FrameSample FrameStats::average() const {
    FrameSample a;
    if (count_ == 0) return a;
    float steps = 0, calls = 0;
    // Until the ring is full, the samples sit in slots 0 to count_ − 1, so the order does not
    // matter and unused slots stay out of the mean.
    for (size_t i = 0; i < count_; ++i) {
        const FrameSample& s = samples_[i];
        a.frameMs += s.frameMs;
        a.updateMs += s.updateMs;
        a.physicsMs += s.physicsMs;
        a.renderMs += s.renderMs;
        steps += static_cast<float>(s.steps);
        calls += static_cast<float>(s.drawCalls);
    }
    float n = static_cast<float>(count_);
    a.frameMs /= n;
    a.updateMs /= n;
    a.physicsMs /= n;
    a.renderMs /= n;
    // Adding 0.5 rounds to the nearest whole number: 100 steps over 120 frames is 0.83 and gives
    // 1.
    a.steps = static_cast<int>(steps / n + 0.5f);
    a.drawCalls = static_cast<int>(calls / n + 0.5f);
    return a;
}

void FrameStats::draw(const RenderStats& lastFrame) const {
    FrameSample a = average();
    float stepsExact = 0;
    // Summed again because average() rounds; the overlay should show 0.83 steps here, not 1.
    for (size_t i = 0; i < count_; ++i) stepsExact += static_cast<float>(samples_[i].steps);
    if (count_) stepsExact /= static_cast<float>(count_);
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Frame time", nullptr, flags)) {
        ImGui::Text("frame   %6.2f ms  (%4.0f fps)", a.frameMs, a.frameMs > 0 ? 1000.0f / a.frameMs : 0.0f);
        ImGui::Text("update  %6.2f ms", a.updateMs);
        ImGui::Text("physics %6.2f ms", a.physicsMs);
        ImGui::Text("render  %6.2f ms", a.renderMs);
        ImGui::Text("steps   %6.2f per frame", stepsExact);
        ImGui::Text("draws   %6d", a.drawCalls);
        ImGui::Text("meshes %d, terrain %d triangles, %d sprites", lastFrame.meshes, lastFrame.terrainTriangles, lastFrame.particles);
        // The graph runs oldest to newest from the ring's write position.
        ImGui::PlotLines("##frames", [](void* data, int i) {
            auto* self = static_cast<const FrameStats*>(data);
            size_t at = (self->next_ + static_cast<size_t>(i)) % kHistory;
            return self->samples_[at].frameMs;
        }, const_cast<FrameStats*>(this), static_cast<int>(kHistory), 0, nullptr, 0.0f, 40.0f, {220, 40});
    }
    // ImGui requires End() even when Begin() returned false.
    ImGui::End();
}
