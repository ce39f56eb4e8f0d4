#pragma once
/// Puts the replay components in the registry scene files create components from.
void registerReplayComponents();
