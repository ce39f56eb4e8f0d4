#pragma once
/// Puts the play components in the registry scene files create components from.
void registerPlayComponents();
