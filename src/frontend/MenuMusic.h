#pragma once
// The front end's looping music, on the node's own sound: it plays while the stored music
// switch ("MusicStatus") is on and stops the frame the switch goes off, whichever screen's
// button changed it.

#include "frontend/ScreenComponent.h"

class MenuMusic : public ScreenComponent {
    OFFROAD_COMPONENT(MenuMusic)
public:
    void onFrame() override;
};
