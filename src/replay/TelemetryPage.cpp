/*
 * Draws the last recorded run as bar plots over distance, with the ghost's run behind it when
 * there is one. ShowTelemetry turns each recording into per-column means through alongTheRun and
 * columns, scales each channel, and creates a node per bar under Plots. Both runs share one length
 * and one scale per channel, so a bar at the same place means the same distance and its height
 * compares directly. The page and the results dialog swap visibility on opening and closing.
 */
#include "replay/TelemetryPage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"
#include "replay/GhostRace.h"
#include "replay/RunRecorder.h"

namespace {

constexpr int kChannels = 6;  ///< speed, rpm, gear, throttle, brake, wheel slip
constexpr float kLeft = -500, kWidth = 1120;   ///< canvas units of the plots
constexpr float kTop = 280, kRowPitch = 90, kRowHeight = 72;
constexpr float kThisRun[4] = {1.0f, 0.62f, 0.15f, 0.95f};
constexpr float kBestRun[4] = {0.62f, 0.66f, 0.72f, 0.55f};

using Columns = std::array<std::array<float, TelemetryPage::kColumns>, kChannels>;

// Speed is scaled by 3.6, from m/s to km/h, so 10 becomes 36. The on/off channels become 0 or 1 so
// that they average like the others, giving 0.5 for a column braked half the time.
float channel(const StateSample& s, int c) {
    switch (c) {
        case 0: return s.speed * 3.6f;
        case 1: return s.rpm;
        case 2: return std::max(0, s.gear - 1);  // neutral 0, first gear 1, …
        case 3: return std::clamp(s.throttle, 0.0f, 1.0f);
        case 4: return s.brake ? 1.0f : 0.0f;
        default: return s.wheelSlip;
    }
}

/// The samples of the run proper (from the start to the finish) with their distance along it.
std::vector<std::pair<float, const StateSample*>> alongTheRun(const Recording& run) {
    std::vector<std::pair<float, const StateSample*>> out;
    // Sample i holds the state after step (i + 1) × kSampleEvery, so this is the first sample
    // taken after the start. If kSampleEvery were 5, a start at step 12 would give index 2, the
    // state after step 15.
    const size_t first = run.startStep / kSampleEvery;
    float travelled = 0;
    for (size_t i = first; i < run.samples.size(); ++i) {
        // Distance is summed in straight lines from sample to sample, so the first one sits at 0.
        if (!out.empty()) travelled += distance(out.back().second->position, run.samples[i].position);
        // The pointers lead into run.samples, so the recording must outlive the returned list and
        // stay unchanged.
        out.emplace_back(travelled, &run.samples[i]);
    }
    return out;
}

/// Mean of each channel over each column's stretch of `length` m; a column with no sample
/// repeats the one before it. Columns past the run's end stay negative (not drawn).
Columns columns(const Recording& run, float length) {
    Columns out;
    // -1 marks a column without data, which ShowTelemetry skips; 0 would be drawn as a bar.
    for (auto& row : out) row.fill(-1);
    auto samples = alongTheRun(run);
    std::array<std::array<float, TelemetryPage::kColumns>, kChannels> sum{};
    std::array<int, TelemetryPage::kColumns> count{};
    for (auto& [at, s] : samples) {
        // With a length of 700 m each of the 140 columns covers 5 m, so a sample at 12 m falls in
        // column 2.
        int col = static_cast<int>(at / length * TelemetryPage::kColumns);
        // A sample exactly at `length` works out as column 140 and is left out, as are the samples
        // of a best run that went further than this one.
        if (col < 0 || col >= TelemetryPage::kColumns) continue;
        ++count[col];
        for (int c = 0; c < kChannels; ++c) sum[c][col] += channel(*s, c);
    }
    const float runLength = samples.empty() ? 0 : samples.back().first;
    for (int col = 0; col < TelemetryPage::kColumns; ++col) {
        if (static_cast<float>(col) / TelemetryPage::kColumns * length > runLength) break;
        for (int c = 0; c < kChannels; ++c)
            out[c][col] = count[col] ? sum[c][col] / count[col] : (col > 0 ? out[c][col - 1] : 0.0f);
    }
    return out;
}

float runLength(const Recording& run) {
    auto samples = alongTheRun(run);
    return samples.empty() ? 0 : samples.back().first;
}

void addBox(Scene& scene, SceneNode& parent, float x, float bottom, float w, float h, const float (&color)[4]) {
    SceneNode& n = scene.createNode("Column", &parent);
    auto& rect = n.addComponent<UiRect>();
    rect.position = {x, bottom + h * 0.5f};
    // A value of 0 still gets a bar one unit high, so it can be told from a column without data.
    rect.size = {w, std::max(h, 1.0f)};
    auto& image = n.addComponent<ImageWidget>();
    image.color = {color[0], color[1], color[2], color[3]};
}

}  // namespace

void TelemetryPage::reflect(TypeBuilder<TelemetryPage>& t) {
    t.field("Page", &TelemetryPage::Page)
        .field("Plots", &TelemetryPage::Plots)
        .field("Results", &TelemetryPage::Results)
        .operation("ShowTelemetry", &TelemetryPage::ShowTelemetry)
        .operation("HideTelemetry", &TelemetryPage::HideTelemetry);
}
OFFROAD_REFLECT(TelemetryPage)

void TelemetryPage::onFirstFrame() {
    if (SceneNode* page = Page.get()) page->setActive(false);
}

void TelemetryPage::ShowTelemetry() {
    const Recording* run = RunRecorder::lastRunRecorded();
    SceneNode* plots = Plots.get();
    // Checked before anything is touched, so with no run to show the results dialog stays open.
    if (!run || run->samples.empty() || !plots) return;
    for (size_t i = 0; i < plots->childCount(); ++i) plots->child(i)->destroy();
    const Recording* best = GhostRace::currentGhostRun();
    // At least 1 m, because positions are divided by this and a run that never moved has length 0.
    const float length = std::max(runLength(*run), 1.0f);
    // One scale per channel for both runs, so they compare.
    Columns mine = columns(*run, length), theirs{};
    if (best) theirs = columns(*best, length);
    for (int c = 0; c < kChannels; ++c) {
        // Starts just above 0 so that a channel that stayed at 0 can still be divided by its top.
        float top = 1e-3f;
        for (int col = 0; col < kColumns; ++col) top = std::max({top, mine[c][col], best ? theirs[c][col] : 0.0f});
        const float bottom = kTop - c * kRowPitch - kRowHeight;
        const float pitch = kWidth / kColumns;
        // The best run's full-width bars are added before this run's, which take 0.55 of the pitch
        // and so leave the wider ones visible at their sides.
        for (const Columns* set : {best ? &theirs : nullptr, &mine}) {
            if (!set) continue;
            const bool isBest = set == &theirs;
            for (int col = 0; col < kColumns; ++col) {
                float v = (*set)[c][col];
                if (v < 0) continue;
                addBox(scene(), *plots, kLeft + (col + 0.5f) * pitch, bottom, isBest ? pitch : pitch * 0.55f,
                       v / top * kRowHeight, isBest ? kBestRun : kThisRun);
            }
        }
    }
    // The checkpoints, where this run passed them.
    auto samples = alongTheRun(*run);
    for (uint32_t split : run->splitSteps) {
        // The split counts steps from the start, so the start is added before converting to a
        // sample index; `first` then makes it an index into `samples`.
        const size_t i = (run->startStep + split) / kSampleEvery;
        const size_t first = run->startStep / kSampleEvery;
        if (i < first || i - first >= samples.size()) continue;
        const float at = samples[i - first].first / length * kWidth;
        constexpr float kMark[4] = {1, 1, 1, 0.8f};
        // The mark spans all six plots: 5 × 90 + 72 = 522 units, from -242 up to 280.
        addBox(scene(), *plots, kLeft + at, kTop - 5 * kRowPitch - kRowHeight, 2, 5 * kRowPitch + kRowHeight, kMark);
    }
    if (SceneNode* r = Results.get()) r->setActive(false);
    if (SceneNode* page = Page.get()) page->setActive(true);
}

void TelemetryPage::HideTelemetry() {
    if (SceneNode* page = Page.get()) page->setActive(false);
    if (SceneNode* r = Results.get()) r->setActive(true);
}
