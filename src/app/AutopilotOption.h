#pragma once
// The runner's computer driver (offroad-sim --autopilot, --autopilot-skill S).

class Runtime;

/// Puts the driver in `runtime` (once; a second call only sets the skill). It confirms each
/// level's objective with a click, as a player would, and drives to the finish as well as
/// `skill` (0 … 1) says.
void addAutopilot(Runtime& runtime, float skill);
