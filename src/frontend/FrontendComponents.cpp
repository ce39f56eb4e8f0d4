/*
 * Registers the frontend's component classes by type, so it has to run before a scene that uses
 * one of them is loaded.
 */
#include "frontend/FrontendComponents.h"

#include "frontend/BusSelectionScriptNew.h"
#include "frontend/EnvironmentHandler.h"
#include "frontend/GarageStatBars.h"
#include "frontend/HorizontalScrollSnapTest.h"
#include "frontend/LevelCard.h"
#include "frontend/LevelSelectScript.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "frontend/MainMenuAnimationScript.h"
#include "frontend/MainMenuScriptNew.h"
#include "frontend/MenuMusic.h"
#include "frontend/SceneLink.h"
#include "frontend/SelectedVehiclePicture.h"
#include "frontend/SettingButtonsScript.h"
#include "frontend/TestBusScriptHandler.h"
#include "frontend/VehicleStatTable.h"
#include "platform/Reflect.h"

// One row per component class; a class missing here is "unknown" to every scene file.
void registerFrontendComponents() {
    // A new class needs its header included above as well as a row here, since the template is
    // instantiated with the class itself.
    registerComponent<BusSelectionScriptNew>();
    registerComponent<EnvironmentHandler>();
    // Depends on two other rows: it takes its figures from a VehicleStatTable and its index from
    // the HorizontalScrollSnapTest on the same node. Without them the bars have nothing to show.
    registerComponent<GarageStatBars>();
    registerComponent<HorizontalScrollSnapTest>();
    registerComponent<LevelSelectScript>();
    registerComponent<LevelSelectionScript>();
    registerComponent<LevelSelectionScriptScroll>();
    registerComponent<MainMenuAnimationScript>();
    registerComponent<MainMenuScriptNew>();
    registerComponent<MenuMusic>();
    registerComponent<SceneLink>();
    registerComponent<SettingButtonsScript>();
    registerComponent<TestBusScriptHandler>();
    registerComponent<VehicleStatTable>();
    registerComponent<LevelCard>();
    registerComponent<SelectedVehiclePicture>();
}
