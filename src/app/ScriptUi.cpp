/*
 * Keeps one program-wide ScriptUi pointer, not owned, null until installed.
 */
#include "app/ScriptUi.h"

namespace {
ScriptUi* installed = nullptr;
}  // namespace

void installScriptUi(ScriptUi* ui) { installed = ui; }
ScriptUi* scriptUi() { return installed; }
