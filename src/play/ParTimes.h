#pragma once
// Par times: for each level the gold, silver and bronze times a run is measured against, from
// full-skill autopilot runs with the fastest and the slowest vehicle (scripts/difficulty.py
// writes them to assets/prefabs/ParTimes.json, which every level canvas carries).

#include <string>
#include <vector>

#include "platform/Component.h"

template <class R> class RecordBuilder;

struct ParTime {
    int level = 0;   ///< 1 … 10
    int gold = 0;    ///< s, at most this for gold
    int silver = 0;  ///< s
    int bronze = 0;  ///< s
    static void reflect(RecordBuilder<ParTime>& b);
};

enum class Medal { None, Bronze, Silver, Gold };

class ParTimes : public Component {
    OFFROAD_COMPONENT(ParTimes)
public:
    std::vector<ParTime> levels;

    /// Logs one line for an unusable table ("/Node: ParTimes/levels[2].silver: expected …");
    /// the dialogs then show no par times.
    void onCreate() override;
    /// Empty when usable, else "field: expected …".
    std::string fieldError() const;
    /// The level's par times; nullptr when it has none or the table is unusable.
    const ParTime* forLevel(int level) const;

private:
    bool usable_ = false;
};

Medal medalFor(const ParTime& par, int runMillis);
/// "Par  gold 0:31   silver 0:38   bronze 0:48"
std::string parLine(const ParTime& par);
/// "Gold medal!", or the medal and the next time to beat: "Silver medal  (gold 0:31)".
std::string medalLine(const ParTime& par, int runMillis);
