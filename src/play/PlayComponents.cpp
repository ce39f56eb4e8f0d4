/*
 * Registers the play component classes, so that scene files can create them. The function only
 * fills the registry and creates no component itself. Each registration names the class as a
 * template argument, which is why the class headers are included here, so a new class needs two
 * edits: its include and its row.
 */
#include "play/PlayComponents.h"

#include "platform/Reflect.h"
#include "play/Autopilot.h"
#include "play/ChangePointerDirectionScript.h"
#include "play/CourseTriggers.h"
#include "play/DecalSettings.h"
#include "play/DriveModeButtons.h"
#include "play/FinalPositionScript.h"
#include "play/Ford.h"
#include "play/GameCompleteScript.h"
#include "play/GameFailScript.h"
#include "play/GameplayScript.h"
#include "play/GatePointer.h"
#include "play/HealthBarTint.h"
#include "play/HoldButton.h"
#include "play/LevelManager.h"
#include "play/LifterHanlderScript.h"
#include "play/ObjectiveDialogScript.h"
#include "play/ParTimes.h"
#include "play/ParkingPositionScript.h"
#include "play/PassengerEndPosition.h"
#include "play/PassengerWalker.h"
#include "play/PauseMenuScript.h"
#include "play/RailwayCrossing.h"
#include "play/Rotators.h"
#include "play/SmoothLookAt.h"
#include "play/TestScript.h"
#include "play/TouchControls.h"

// One row per component class; a class missing here is "unknown" to every scene file.
void registerPlayComponents() {
    registerComponent<Autopilot>();
    registerComponent<ChangePointerDirectionScript>();
    registerComponent<PointHandler>();
    registerComponent<finish>();
    registerComponent<ColliderForGameOver>();
    registerComponent<ColliderHandler>();
    registerComponent<GameEnd>();
    registerComponent<DecalProjector>();
    registerComponent<DecalSettings>();
    registerComponent<DriveModeButtons>();
    registerComponent<FinalPositionScript>();
    registerComponent<Ford>();
    registerComponent<GameCompleteScript>();
    registerComponent<GameFailScript>();
    registerComponent<GameplayScript>();
    registerComponent<HealthBarTint>();
    registerComponent<HoldButton>();
    registerComponent<LevelManager>();
    registerComponent<LifterHanlderScript>();
    // A different class from the one in the row above: the names differ in case and spelling, and
    // each needs its own row.
    registerComponent<lifterHandlerScript>();
    registerComponent<ObjectiveDialogScript>();
    registerComponent<ParkingPositionScript>();
    registerComponent<PassengerEndPosition>();
    // Shares a header with the class above, but a row covers one class, so the final bay's volume
    // needs its own.
    registerComponent<PassengerEndPositionFinalPosition>();
    registerComponent<PassengerWalker>();
    registerComponent<PauseMenuScript>();
    registerComponent<MoveTrain>();
    registerComponent<OpenBarrier>();
    registerComponent<RotateLifter>();
    registerComponent<BusRotation>();
    registerComponent<Propeller>();
    registerComponent<SmoothLookAt>();
    registerComponent<TestScript>();
    // Registered on every build, not only for phones: the component itself turns its node off
    // elsewhere, so scene files may name it on any build.
    registerComponent<TouchControls>();
    registerComponent<GatePointer>();
    registerComponent<ParTimes>();
}
