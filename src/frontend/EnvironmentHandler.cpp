/*
 * Stores the index passed by the clicked button in GameConstants and moves on to the next scene,
 * or goes back to the main menu.
 */
#include "frontend/EnvironmentHandler.h"

#include "frontend/GameConstants.h"
#include "platform/Reflect.h"

void EnvironmentHandler::reflect(TypeBuilder<EnvironmentHandler>& t) {
    t.operation("EnvironmentButtonClicked", &EnvironmentHandler::EnvironmentButtonClicked)
        .operation("BackButtonClicked", &EnvironmentHandler::BackButtonClicked);
}
OFFROAD_REFLECT(EnvironmentHandler)

void EnvironmentHandler::onFirstFrame() { resetTimeScale(); }

void EnvironmentHandler::EnvironmentButtonClicked(int index) {
    // Set before loadScene so the value is in place for the next scene.
    GameConstants::enviormentNo = index;
    loadScene("BusSelection");
}

void EnvironmentHandler::BackButtonClicked() { loadScene("MainMenu"); }
