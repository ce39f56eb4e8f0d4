#pragma once
// A call a scene file binds to a UI event: an operation of a component on a target node, with
// at most one argument. In a scene file:
//   {"target": "/Garage", "component": "HorizontalScrollSnapTest", "operation": "RightButtonDown"}
//   {"target": "/Levels", "component": "LevelSelectionScript", "operation": "LevelButtonClicked", "argument": 2}

#include <string>

#include "platform/Handle.h"
#include "platform/TypeInfo.h"

class SceneNode;

struct UiCall {
    Handle<SceneNode> target;  ///< node that carries the component; null binds nothing
    std::string component;     ///< type name of the component on `target`
    std::string operation;     ///< operation name of that type
    OperationArg argument;     ///< nothing, or one integer, number or true/false

    static void reflect(RecordBuilder<UiCall>& b);

    bool bound() const { return !operation.empty(); }
    /// What would stop the call, in one line ("no component 'X' on '/A/B'"), or empty.
    std::string check() const;
    /// Runs the operation now (on the component even when it is disabled, as buttons do);
    /// returns `check()`'s problem when it cannot.
    std::string run() const;
};
