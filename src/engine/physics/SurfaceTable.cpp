/*
 * Describes a table of ground surfaces to the reflection system and checks its values on creation.
 * onCreate runs fieldError, which stops at the first bad value, and keeps the verdict in usable_.
 * A bad table is logged and marked, not thrown out.
 */
#include "platform/Surfaces.h"

#include "platform/Log.h"
#include "platform/Reflect.h"

void SurfaceKind::reflect(RecordBuilder<SurfaceKind>& b) {
    b.field("name", &SurfaceKind::name)
        .field("look", &SurfaceKind::look)
        .field("grip", &SurfaceKind::grip)
        .field("rollingResistance", &SurfaceKind::rollingResistance)
        .field("sinkDrag", &SurfaceKind::sinkDrag)
        .field("tyreGrip", &SurfaceKind::tyreGrip);
}

void SurfaceTable::reflect(TypeBuilder<SurfaceTable>& t) { t.field("surfaces", &SurfaceTable::surfaces); }
OFFROAD_REFLECT(SurfaceTable)

std::string SurfaceTable::fieldError() const {
    if (surfaces.empty() || surfaces.size() > 256) return "surfaces: expected 1 to 256 surfaces";
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const SurfaceKind& s = surfaces[i];
        // Prefixes the message with the entry's place, as in "surfaces[3].grip: expected a number
        // from 0 to 2".
        const std::string at = "surfaces[" + std::to_string(i) + "].";
        if (s.name.empty()) return at + "name: expected a name";
        // The range is tested and then negated so that NaN, which fails both comparisons, is
        // rejected too.
        if (!(s.grip >= 0 && s.grip <= 2)) return at + "grip: expected a number from 0 to 2";
        if (!(s.rollingResistance >= 0 && s.rollingResistance <= 1))
            return at + "rollingResistance: expected a number from 0 to 1";
        if (!(s.sinkDrag >= 0 && s.sinkDrag <= 1)) return at + "sinkDrag: expected a number from 0 to 1";
        // Unlike grip, zero is refused here.
        for (float f : s.tyreGrip)
            if (!(f > 0 && f <= 2)) return at + "tyreGrip: expected three numbers above 0 and at most 2";
    }
    return {};
}

void SurfaceTable::onCreate() {
    const std::string error = fieldError();
    usable_ = error.empty();
    if (!usable_) logError(node().sourceAndPath(), ": SurfaceTable/", error, " (its terrains keep one surface)");
}
