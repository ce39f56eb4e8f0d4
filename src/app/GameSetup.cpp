/*
 * Assembles a game in dependency order and takes it apart again. Game::create registers the
 * components, settles the data folder, opens the store, loads the asset index, and only then
 * builds the runtime on both and adds the systems. Each step that can fail returns before the
 * runtime exists, with the reason in error. The destructor drops the runtime before the systems,
 * and the store and assets go last as plain members.
 */
#include "app/GameSetup.h"

#include "frontend/FrontendComponents.h"
#include "frontend/ProgressKeys.h"
#include "frontend/ScreenComponent.h"
#include "platform/Log.h"

#include <cstdlib>
#include <string_view>

#include "app/UiScriptActions.h"
#include "camera/CameraComponents.h"
#include "engine/ads/LocalAdService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "play/PlayComponents.h"
#include "replay/GhostRace.h"
#include "replay/ReplayComponents.h"
#include "replay/RunRecorder.h"
#include "vehicle/VehicleComponents.h"

std::filesystem::path defaultAssetsDir() {
    // An empty OFFROAD_ASSETS counts as unset.
    if (const char* env = std::getenv("OFFROAD_ASSETS"); env && *env) return env;
    return OFFROAD_ASSETS_DIR;
}

void storeLevelOfScene(SettingsStore& store, std::string_view scene) {
    for (int level = 1; level <= kLevelCount; ++level)
        if (scene == levelSceneName(level)) store.setInt(kCurrentLevel, level);
}

void registerGameComponents() {
    registerVehicleComponents();
    registerPlayComponents();
    registerCameraComponents();
    registerFrontendComponents();
    registerReplayComponents();
}

/// Adds the systems and services every game has (physics, UI, adverts) once they exist.
void wireGameServices(Game& game, const GameOptions& options) {
    // Game::addSystem passes the system to the runtime and keeps ownership, so the runtime must
    // exist by now. The service pointers set here are plain pointers into the game's systems.
    game.runtime().services().physics = &game.addSystem<PhysicsWorld>();
    UiSystem& ui = game.addSystem<UiSystem>();
    game.scriptUi_ = std::make_unique<UiScriptActions>(ui);
    installScriptUi(game.scriptUi_.get());
    game.runtime().services().ads = &game.addSystem<LocalAdService>();
    game.addSystem<RunRecorder>(game.runtime(), RecorderSetup{game.dataDir(), options.seed, options.phoneBuild});
    game.addSystem<GhostRace>(game.runtime(), game.dataDir());
}

std::unique_ptr<Game> Game::create(const GameOptions& options, std::string& error) {
    std::unique_ptr<Game> game(new Game());
    registerGameComponents();
    logging::setMinLevel(options.debugLog ? LogLevel::Debug : LogLevel::Info);
    game->dataDir_ = defaultDataDir(options.dataDir);
    if (game->dataDir_.empty()) {
        error = "no data folder: set HOME, XDG_DATA_HOME or OFFROAD_DATA_DIR, or pass --data-dir";
        return nullptr;
    }
    auto store = std::make_unique<SqliteSettingsStore>();
    StoreOpenResult opened = store->open(game->dataDir_);
    if (!opened.ok) {
        error = opened.message;
        return nullptr;
    }
    game->store_ = std::move(store);

    game->assets_ = std::make_unique<AssetLibrary>(options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir);
    if (std::string e = game->assets_->loadIndex(); !e.empty()) {
        // Joining with the root puts the assets folder in front of the index error.
        error = (game->assets_->root() / e).string();
        return nullptr;
    }
    // The runtime is built on references to the assets and the store, so both are created before
    // it and must outlive it.
    game->runtime_ = std::make_unique<Runtime>(*game->assets_, *game->store_);
    game->runtime_->input().setPhoneBuild(options.phoneBuild);
    game->runtime_->random().reseed(options.seed);
    wireGameServices(*game, options);
    return game;
}

Game::~Game() {
    // The driver holds the UI system, which goes with the systems below.
    if (scriptUi() == scriptUi_.get()) installScriptUi(nullptr);
    // The scene goes first (its components may still write progress), then the store flushes.
    runtime_.reset();
    // The systems go after the runtime because its services still point at some of them while the
    // scene is torn down.
    systems_.clear();
    services_.clear();
}
