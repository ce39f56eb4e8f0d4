// The progress store: the in-memory reads and writes that per-step code makes, a background
// flush, and one explicit save (durable commit and backup refresh). The file lives under
// $TMPDIR (default /tmp): point TMPDIR at a real disk to see the cost of its syncs.

#include <benchmark/benchmark.h>

#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreTestSupport.h"
#include "frontend/ProgressKeys.h"

namespace {

class StoreBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        dir_ = std::make_unique<TempDir>();
        store_ = std::make_unique<SqliteSettingsStore>();
        const StoreOpenResult result = store_->open(dir_->path());
        if (!result.ok) state.SkipWithError(result.message.c_str());
        store_->setInt(kUserCash, 1000);
        for (int vehicle = 2; vehicle <= kVehicleCount; ++vehicle) store_->setInt(busStatusKey(vehicle), kBusOwned);
        store_->save();
    }
    void TearDown(benchmark::State&) override {
        store_.reset();
        dir_.reset();
    }

protected:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<SqliteSettingsStore> store_;
};

BENCHMARK_F(StoreBench, GetIntExisting)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(store_->getInt(kUserCash, kUserCashDefault));
}

BENCHMARK_F(StoreBench, SetIntExisting)(benchmark::State& state) {
    int cash = 0;
    for (auto _ : state) store_->setInt(kUserCash, ++cash);
}

BENCHMARK_F(StoreBench, FlushOneChange)(benchmark::State& state) {
    int cash = 0;
    for (auto _ : state) {
        store_->setInt(kUserCash, ++cash);
        store_->flush();
    }
}

BENCHMARK_F(StoreBench, SaveOneChange)(benchmark::State& state) {
    int cash = 0;
    for (auto _ : state) {
        store_->setInt(kUserCash, ++cash);
        store_->save();
    }
}

}  // namespace

BENCHMARK_MAIN();
