#pragma once
// Values carried between scenes in memory only: every launch starts from the initial values.

struct GameConstants {
    GameConstants() = delete;

    static int enviormentNo;   ///< index of the chosen environment, set by the environment screen; 1 at launch
    static bool animalPicked;  ///< false at launch; nothing sets or reads it
};
