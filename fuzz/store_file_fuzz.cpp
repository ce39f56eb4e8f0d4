// Any bytes as the progress file, opened through the real store as the game starts: sound
// values, or the file moved aside with one line; then a write and a save must work.
// Seed: a progress file the store itself writes.
#include "FuzzSupport.h"

#include <cstdlib>

#include "engine/store/SqliteSettingsStore.h"

namespace {
void writeSampleProgress(const std::filesystem::path& folder) {
    SqliteSettingsStore store;
    if (!store.open(folder).ok) std::exit(1);
    store.setInt("UserCash", 4000);
    store.setInt("Bus3Status", 1);
    store.setInt("totalLevels", 4);
    store.setFloat("BusSpeed", 12.5f);
    store.save();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const std::filesystem::path seeds = fuzz::seedFolder(); !seeds.empty()) {
        const std::filesystem::path folder = fuzz::privateFolder("seed");
        writeSampleProgress(folder);
        std::filesystem::copy_file(folder / SqliteSettingsStore::kFileName, seeds / "progress.db",
                                   std::filesystem::copy_options::overwrite_existing);
        std::exit(0);
    }
    fuzz::checkLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::privateFolder("store");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    fuzz::writeFile(folder / SqliteSettingsStore::kFileName, data, size);
    SqliteSettingsStore store;
    const StoreOpenResult opened = store.open(folder);
    fuzz::requireOneLine(opened.message);
    if (!opened.ok) return 0;
    store.setInt("UserCash", store.getInt("UserCash") + 500);
    store.save();
    if (!store.trouble().empty()) __builtin_trap();  // a damaged file must never block saving
    return 0;
}
