#pragma once
// offroad-lint's flow rule: every screen a player can reach from "MainMenu" leads back to it.
// Each bound button of each scene is pressed on a fresh load of that scene (and each scene is
// also left alone for a while), and the scene that loads next is an edge of the flow.

#include <string>
#include <vector>

class Runtime;

/// Prints one line per scene that the main menu cannot reach or that has no way back to it
/// (`testBeds` are left out of both) and returns the number of lines.
int checkFlow(Runtime& runtime, const std::vector<std::string>& scenes, const std::vector<std::string>& testBeds);
