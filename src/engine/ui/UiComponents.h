#pragma once
/// Puts the UI components (canvas, rectangles, buttons, scroll views, pointer events, settings
/// links) in the registry scene files create components from; the UI system calls it.
void registerUiComponents();
