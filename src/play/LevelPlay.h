#pragma once
// The level play controller as the vehicle's crash and finish sequences see it. Header-only,
// so the vehicle library reaches the controller (through the scene's first active one)
// without linking the level library.

class LevelPlay {
public:
    virtual void ShowGameOver() = 0;
    virtual void ShowGameComplete() = 0;
    virtual void ControlsButtonsHide() = 0;

protected:
    ~LevelPlay() = default;
};
