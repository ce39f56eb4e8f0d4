#pragma once
// Builds a whole game: the data folder, the progress store, the runtime and its systems.
// The headless runner, the desktop game and the integration tests all start here.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeStore.h"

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
    RuntimeStore& store() { return *store_; }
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
    std::unique_ptr<RuntimeStore> store_;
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

/// Adds the options every program of the game takes (--data-dir, --assets, --touch,
/// --debug-log) to its table; `Options` keeps them in a `GameOptions game`.
template <class Options> void addGameOptions(CommandTable<Options>& table) {
    table.push_back({"--data-dir", "DIR",
                     "where the progress is kept (default: $OFFROAD_DATA_DIR, else\n$XDG_DATA_HOME/offroad, else ~/.local/share/offroad)",
                     [](Options& o, const char* v) -> std::string {
                         o.game.dataDir = v;
                         return *v ? "" : "needs a folder";
                     }});
    table.push_back({"--assets", "DIR", "another assets folder", [](Options& o, const char* v) -> std::string {
                         o.game.assetsDir = v;
                         return *v ? "" : "needs a folder";
                     }});
    table.push_back({"--touch", nullptr, "touch mode: on-screen controls and emulated tilt, as on a phone",
                     [](Options& o, const char*) -> std::string {
                         o.game.phoneBuild = true;
                         return "";
                     }});
    table.push_back({"--debug-log", nullptr, "also print the debug-level lines (contacts, internal steps)",
                     [](Options& o, const char*) -> std::string {
                         o.game.debugLog = true;
                         return "";
                     }});
}

/// A level scene started by name is the level played: its content and title follow the stored
/// "CurrentLevel", which otherwise only the level selection writes. Other scenes change nothing.
void storeLevelOfScene(SettingsStore& store, std::string_view scene);

/// The build's assets folder (set at compile time; OFFROAD_ASSETS overrides).
std::filesystem::path defaultAssetsDir();
