#pragma once
/// Registers the runtime's value components (sound, light, particles, widgets, meshes, camera).
void registerPlatformComponents();
