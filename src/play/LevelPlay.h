#pragma once
// The level play controller as the vehicle's crash and finish sequences see it. Header-only,
// so the vehicle library reaches the controller (through the scene's first active one)
// without linking the level library.

#include <array>

/// Why a run failed, as the fail dialog tells the player.
enum class FailCause { Knocks, RolledOver, Water, Fell, Flooded };
template <class E> struct EnumNames;
template <> struct EnumNames<FailCause> {
    static constexpr std::array<const char*, 5> names{"Knocks", "RolledOver", "Water", "Fell", "Flooded"};
};

class LevelPlay {
public:
    virtual void ShowGameOver() = 0;
    virtual void ShowGameComplete() = 0;
    virtual void ControlsButtonsHide() = 0;
    /// Ends the run as failed with its reason on the fail dialog (nothing once it has ended or
    /// its finish has started).
    virtual void failRun(FailCause cause) = 0;
    /// The finish (or the final bay) has started its sequence: no later fail counts.
    virtual void finishStarted() = 0;

protected:
    ~LevelPlay() = default;
};
