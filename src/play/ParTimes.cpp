/*
 * Checks a scene's table of medal times, looks up the entry for a level, and turns a run's time
 * into a medal and its text. onCreate validates the whole table once, and forLevel depends on that
 * result, so one bad entry withholds the times of all levels.
 */
#include "play/ParTimes.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/Reflect.h"

namespace {
constexpr int kMaxParSeconds = 3600;

// Seconds are padded to two digits and minutes are not split into hours: 65 gives "1:05" and 3600
// gives "60:00".
std::string minutes(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}
}  // namespace

void ParTime::reflect(RecordBuilder<ParTime>& b) {
    b.field("level", &ParTime::level)
        .field("gold", &ParTime::gold)
        .field("silver", &ParTime::silver)
        .field("bronze", &ParTime::bronze);
}

void ParTimes::reflect(TypeBuilder<ParTimes>& t) { t.field("levels", &ParTimes::levels); }
OFFROAD_REFLECT(ParTimes)

std::string ParTimes::fieldError() const {
    // Returns the first problem found, or an empty string when the table is valid. Each time must
    // exceed the one before it, so gold < silver < bronze holds for any table that passes.
    for (size_t i = 0; i < levels.size(); ++i) {
        const ParTime& p = levels[i];
        const std::string at = "levels[" + std::to_string(i) + "].";
        if (p.level < 1 || p.level > 10) return at + "level: expected a level from 1 to 10";
        // Compares with earlier entries only, so a repeated level is reported at its second place.
        for (size_t j = 0; j < i; ++j)
            if (levels[j].level == p.level) return at + "level: Level" + std::to_string(p.level) + " is listed twice";
        if (p.gold < 1 || p.gold > kMaxParSeconds) return at + "gold: expected seconds from 1 to 3600";
        if (p.silver <= p.gold || p.silver > kMaxParSeconds) return at + "silver: expected more seconds than gold, at most 3600";
        if (p.bronze <= p.silver || p.bronze > kMaxParSeconds) return at + "bronze: expected more seconds than silver, at most 3600";
    }
    return {};
}

void ParTimes::onCreate() {
    const std::string error = fieldError();
    usable_ = error.empty();
    if (!usable_) logError(node().path(), ": ParTimes/", error, " (no par times are shown)");
}

const ParTime* ParTimes::forLevel(int level) const {
    // Null also before onCreate has accepted the table, and for a level without an entry, so
    // callers must check the result.
    if (!usable_) return nullptr;
    for (const ParTime& p : levels)
        if (p.level == level) return &p;
    return nullptr;
}

// Limits are inclusive and compared in milliseconds: with gold at 60 s, 60000 earns gold and 60001
// does not.
Medal medalFor(const ParTime& par, int runMillis) {
    if (runMillis <= par.gold * 1000) return Medal::Gold;
    if (runMillis <= par.silver * 1000) return Medal::Silver;
    if (runMillis <= par.bronze * 1000) return Medal::Bronze;
    return Medal::None;
}

std::string parLine(const ParTime& par) {
    return "Par  gold " + minutes(par.gold) + "   silver " + minutes(par.silver) + "   bronze " + minutes(par.bronze);
}

// Below gold, the line also names the time needed for the next better medal.
std::string medalLine(const ParTime& par, int runMillis) {
    switch (medalFor(par, runMillis)) {
        case Medal::Gold: return "Gold medal!";
        case Medal::Silver: return "Silver medal  (gold " + minutes(par.gold) + ")";
        case Medal::Bronze: return "Bronze medal  (silver " + minutes(par.silver) + ")";
        case Medal::None: break;
    }
    return "No medal  (bronze " + minutes(par.bronze) + ")";
}
