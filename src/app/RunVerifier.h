#pragma once
// Checking a recorded run by driving it again: `offroad-sim --verify FILE` and the golden
// drive that pins this build's physics (`offroad-sim --golden-hash`).

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"

/// Re-simulates the run in `file` headless at `frameDelta` s per frame, in a fresh data folder.
/// True when it reaches the recorded finish with the recorded state; `line` is the one line to
/// print either way (time and verdict, or what is wrong with the file).
bool verifyRecordedRun(const std::filesystem::path& file, const GameOptions& options, double frameDelta,
                       std::string& line);

/// The state hash after a fixed scripted drive of vehicle 1 on Level1, kGoldenHash on this
/// build's physics. 0 with `error` set when the game cannot start.
uint64_t goldenDriveHash(const GameOptions& options, std::string& error);
