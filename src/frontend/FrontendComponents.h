#pragma once
/// Puts the frontend components in the registry scene files create components from.
void registerFrontendComponents();
