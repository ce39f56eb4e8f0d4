#pragma once
// Every key the game keeps in the SettingsStore, with its type and the default that every
// reader passes when the key is absent. A new installation has no keys at all, so these
// defaults are the new player's progress. Nothing deletes a key; values persist across launches.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kVehicleCount = 8;  ///< vehicles 1 to 8, in garage order
inline constexpr int kLevelCount = 10;   ///< levels 1 to 10; level N is the scene "Level<N>"

// Progress.
inline constexpr std::string_view kUserCash = "UserCash";  ///< int, in-game cash, never below 0 in play
inline constexpr int kUserCashDefault = 0;

/// Ownership of vehicles 2 to 8 under busStatusKey(n); vehicle 1 is always owned and has no key.
/// Any other stored value means neither owned nor locked.
inline constexpr int kBusStatusDefault = 0;
inline constexpr int kBusLocked = 0;
inline constexpr int kBusOwned = 1;

inline constexpr std::string_view kSelectedBus = "SelectedBus";  ///< int, vehicle 1 to 8 the next level uses
inline constexpr int kSelectedBusDefault = 1;

/// int, level being played or chosen last: 1 to 10, or 11 after the next button of level 10.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr int kCurrentLevelDefault = 1;

inline constexpr std::string_view kTotalLevels = "totalLevels";  ///< int, levels 1 to this are unlocked (1 to 11)
inline constexpr int kTotalLevelsDefault = 1;

inline constexpr std::string_view kMusicStatus = "MusicStatus";  ///< int, 1 = music on, 0 = off
inline constexpr int kMusicStatusDefault = 1;

/// int, main-menu starts counted for the rating prompt: 1 before the first start.
inline constexpr std::string_view kShowRateDialog = "ShowRateDialog";
inline constexpr int kShowRateDialogDefault = 1;

inline constexpr std::string_view kAlreadyRated = "AlreadyRated";  ///< int, 1 once the player pressed rate
inline constexpr int kAlreadyRatedDefault = 0;

/// int, alternative vehicle screen: non-zero plays the current level, 0 the scene "FreeMode".
inline constexpr std::string_view kModeSelection = "ModeSelection";
inline constexpr int kModeSelectionDefault = 0;

// Best runs, per level and vehicle (written when a run finishes faster than the stored best
// without assistance; read by the level's dialogs and its split times).

/// int, ms of the best unassisted finish of level N in vehicle V, under "BestTimeLevel<N>Bus<V>";
/// absent or 0 means no finish yet. Time counts whole physics steps plus penalties.
std::string bestTimeKey(int level, int vehicle);
inline constexpr int kBestTimeDefault = 0;
/// int, ms from the start to checkpoint K (1-based) in that best run, under
/// "BestSplitLevel<N>Bus<V>Gate<K>"; written with the best time, so they always belong to it.
std::string bestSplitKey(int level, int vehicle, int gate);

/// int, 1 = the ghost of the best run drives beside the player, 0 = hidden (objective dialog).
inline constexpr std::string_view kGhostShown = "GhostShown";
inline constexpr int kGhostShownDefault = 1;

// Passed between the components of one level scene.

/// int, checkpoints passed in this run: also the child index of the next checkpoint.
/// Every level scene stores 0 when it is created.
inline constexpr std::string_view kCheckPointCount = "CheckPointCount";
inline constexpr int kCheckPointCountDefault = 0;

/// int, stored as 1 when a pause menu starts; nothing reads it, so it has no default.
inline constexpr std::string_view kControls = "Controls";

/// float, m/s, signed forward speed of a physics-kit vehicle, for the speedometer.
inline constexpr std::string_view kBusSpeed = "BusSpeed";
inline constexpr float kBusSpeedDefault = 0.0f;

/// int, tilt steering of physics-kit vehicles; nothing writes it.
inline constexpr std::string_view kTiltEnabled = "tiltEnabled";
inline constexpr int kTiltEnabledDefault = 0;

/// The key "Bus<n>Status" (n in decimal, no leading zeros) in a buffer of its own, so that
/// building it allocates nothing. Its view lives only as long as this object: pass it straight
/// to the store, `store.getInt(busStatusKey(n), kBusStatusDefault)`.
class BusStatusKey {
public:
    explicit BusStatusKey(int vehicle);
    std::string_view view() const { return {text_.data(), size_}; }
    operator std::string_view() const { return view(); }

private:
    std::array<char, 24> text_{};  // "Bus" + the digits of any int + "Status"
    size_t size_ = 0;
};

inline BusStatusKey busStatusKey(int vehicle) { return BusStatusKey(vehicle); }
