#pragma once
/// Puts the camera components in the registry scene files create components from.
void registerCameraComponents();
