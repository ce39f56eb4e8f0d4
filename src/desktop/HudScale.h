#pragma once
// The player's HUD size: the level canvas's HUD (dashboard, health bar, clock, buttons) and
// its on-screen controls grow or shrink about their anchors; its dialogs and the menus keep
// their size. Layout and hit tests follow, so a larger button is pressed where it is drawn.

class Scene;

constexpr float kMinHudScale = 0.75f, kMaxHudScale = 1.5f;

/// Sets `scale` on the scene's level HUD; a scene without one is left alone.
void scaleLevelHud(Scene& scene, float scale);
