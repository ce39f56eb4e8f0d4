/*
 * Keeps the one installed UI driver; until `setScriptUi` is called, `scriptUi()` returns null.
 */
#include "app/ScriptUi.h"

namespace {
std::unique_ptr<ScriptUi>& slot() {
    static std::unique_ptr<ScriptUi> ui;
    return ui;
}
}  // namespace

void setScriptUi(std::unique_ptr<ScriptUi> ui) { slot() = std::move(ui); }
ScriptUi* scriptUi() { return slot().get(); }
