#pragma once
// Finding room on screen for something the desktop lays over the game (the key hint at start):
// what the scene's UI draws is collected as boxes, and the first spot that covers none of them
// is taken, nearest the bottom right corner first. Boxes are in screen pixels, origin bottom left.

#include <optional>
#include <span>
#include <vector>

#include "platform/UiCanvas.h"

class Scene;
class UiSystem;

/// Boxes of every picture and text the scene's UI draws, cut to the scroll views that clip them;
/// a backdrop (a picture over nearly the whole window) is left out, since everything lies on it.
void drawnBoxes(Scene& scene, UiSystem& ui, Vec2 screen, std::vector<UiBox>& out);

/// A box of `size` px, `margin` px clear of the window's edges and of every box in `taken`, or
/// nothing when there is no such place.
std::optional<UiBox> clearSpot(Vec2 size, Vec2 screen, std::span<const UiBox> taken, float margin);
