#pragma once
// Run times as every screen writes them, the level's clock and the level cards alike.

/// "MM:SS:mmm" of `seconds`, rounded to whole milliseconds before it is split, so 59.9996 s
/// reads "01:00:000"; minutes are not capped ("100:00:000"). Negative times get a leading '-'.
/// Writes into `out` (at least kTimerTextCapacity bytes) and returns the length.
inline constexpr int kTimerTextCapacity = 32;
int formatMinuteSeconds(double seconds, char* out);
