#pragma once
// Builds a whole game: the data folder, the progress store, the runtime and its systems.
// The headless runner, the desktop game and the integration tests all start here.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetLibrary.h"
#include "engine/core/Runtime.h"
#include "platform/SettingsStore.h"

class ScriptUi;

struct GameOptions {
    std::filesystem::path assetsDir;  ///< empty: the build's assets folder
    std::filesystem::path dataDir;    ///< empty: OFFROAD_DATA_DIR, else the user's data folder
    bool phoneBuild = false;          ///< touch mode: on-screen controls instead of keys
    bool debugLog = false;            ///< show the debug-level lines too
    uint64_t seed = 0x5eed;
};

class Game {
public:
    /// A ready game, or nullptr with `error` set to one line.
    static std::unique_ptr<Game> create(const GameOptions& options, std::string& error);
    ~Game();

    Runtime& runtime() { return *runtime_; }
    SettingsStore& store() { return *store_; }
    AssetLibrary& assets() { return *assets_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Systems that live as long as the game (physics, UI, adverts); owned here.
    template <class T, class... Args> T& addSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        runtime_->addSystem(ref);
        systems_.push_back(std::move(system));
        return ref;
    }
    /// The first system of kind T, or nullptr (the desktop finds the UI system so).
    template <class T> T* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

private:
    Game() = default;
    std::filesystem::path dataDir_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Runtime> runtime_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::vector<std::shared_ptr<void>> services_;  ///< other owned services (adverts, …)
    std::unique_ptr<ScriptUi> scriptUi_;            ///< the runner's and tests' UI driver
    friend void wireGameServices(Game&, const GameOptions&);
};

/// Puts the game folders' components in the registry scene files create components from; the
/// engine's come with the runtime and the systems that use them (physics, UI). Game::create
/// calls it; a test that loads shipped scenes on a bare runtime calls it too.
void registerGameComponents();

/// Reads at argv[i] one of the options every program of the game takes (--data-dir DIR,
/// --assets DIR, --touch) into `options`, moving `i` past its value. Returns false when
/// argv[i] is none of them; `missingValue` is set when one lacks its value.
bool takeGameOption(int argc, char** argv, int& i, GameOptions& options, bool& missingValue);

/// A level scene started by name is the level played: its content and title follow the stored
/// "CurrentLevel", which otherwise only the level selection writes. Other scenes change nothing.
void storeLevelOfScene(SettingsStore& store, std::string_view scene);

/// The build's assets folder (set at compile time; OFFROAD_ASSETS overrides).
std::filesystem::path defaultAssetsDir();
