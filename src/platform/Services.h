#pragma once
// The runtime's services as components reach them (Component::services()).

class GameClock;
class SettingsStore;
class SceneLoader;
class InputState;
class Random;
class AppHost;
class AdService;
class PhysicsQueries;
class ResourceLibrary;
class Scheduler;

struct Services {
    GameClock* clock = nullptr;
    SettingsStore* store = nullptr;
    SceneLoader* scenes = nullptr;
    InputState* input = nullptr;
    Random* random = nullptr;
    AppHost* app = nullptr;
    AdService* ads = nullptr;            ///< set once the advert service exists
    PhysicsQueries* physics = nullptr;   ///< set once a physics world exists
    ResourceLibrary* resources = nullptr;
    Scheduler* scheduler = nullptr;      ///< delayed calls by operation name
};
