// What recording a run costs: the recorder's work per physics step (reading the vehicle's
// inputs before the step, sampling its state after it) against the whole level step, both
// measured in the same process, interleaved step by step, on Level1 driven at full throttle
// through a bend. Also counts heap allocations across the recorded steps, which must be 0.
//
//   build/bench/recording_bench
//
// Counters: record_ns and step_ns per step, cost_percent (the goal is under 2), allocations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameSetup.h"
#include "frontend/ProgressKeys.h"
#include "platform/Input.h"
#include "replay/RunRecorder.h"
#include "support/CountingAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpSteps = 200;

double nanos(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

void BM_RecordingCost(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "offroad-recording-bench";
    std::filesystem::remove_all(folder);
    GameOptions options;
    options.dataDir = folder;
    std::string error;
    auto game = Game::create(options, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    Runtime& rt = game->runtime();
    rt.store().setInt(kSelectedBus, 1);
    if (std::string e = rt.loadSceneNow("Level1"); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    RunRecorder& recorder = *game->findSystem<RunRecorder>();
    rt.input().setAxis(Axis::Vertical, 1);
    rt.input().setAxis(Axis::Horizontal, 0.3f);
    for (int i = 0; i < kWarmUpSteps; ++i) rt.frame(0.02f);

    double recordNs = 0, stepNs = 0;
    long steps = 0, allocations = 0;
    for (auto _ : state) {
        // The recorder's two moments on their own, then a whole step (which records too).
        long before = allocationCount();
        auto t0 = Clock::now();
        recorder.beforePhysicsStep(*rt.scene());
        recorder.physicsStep(*rt.scene(), 0.02f);
        auto t1 = Clock::now();
        rt.frame(0.02f);
        auto t2 = Clock::now();
        allocations += allocationCount() - before;
        recordNs += nanos(t0, t1);
        stepNs += nanos(t1, t2);
        ++steps;
    }
    state.counters["record_ns"] = recordNs / static_cast<double>(steps);
    state.counters["step_ns"] = stepNs / static_cast<double>(steps);
    state.counters["cost_percent"] = 100.0 * recordNs / stepNs;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("recording allocated on the heap during the steps");
    game.reset();
    std::filesystem::remove_all(folder);
}
// 5000 steps: 100 s of driving, inside the recorder's reserved ten minutes.
BENCHMARK(BM_RecordingCost)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
