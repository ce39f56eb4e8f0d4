/*
 * Checks that a level's course can be driven, that its props stand where they matter and that its
 * ground has usable surfaces. The three public checks each rebuild the same line from the scene
 * with courseLine and return without a report when there is none. They then sample the terrain
 * under that line: courseDrivable compares climbs with measured vehicle limits and searches for
 * detours, courseProps tests hurdles and fail volumes, and surfaceCoverage looks at the terrains
 * the line crosses. Problems go to LintProblems against the node concerned.
 */
#include "app/LintCourse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

#include "app/VehicleStats.h"
#include "camera/OffRoadVehicleManager.h"
#include "frontend/LevelSelectScript.h"
#include "platform/Colliders.h"
#include "platform/Surfaces.h"
#include "play/CourseTriggers.h"
#include "play/FinalPositionScript.h"

namespace {
constexpr float kStep = 1.0f;             ///< m between samples along the line
constexpr float kGradeBase = 4.0f;        ///< m over which a climb is measured, about a wheelbase
constexpr float kBesideLine = 12.0f;      ///< m from the line within which a player meets a hurdle
constexpr float kRoundCorridor = 40.0f;   ///< m either side of a leg searched for a way round
constexpr float kClimbResolution = 1.0f;  ///< degrees the measured climb limits are good to
constexpr float kHalfVehicle = 1.0f;      ///< m: a fail volume this close to the line is across it

std::string format(const char* pattern, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Height is ignored, so lengths and grades along the course are measured over the horizontal
// distance.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The line a player follows: the start, each checkpoint in turn, then the finish or final bay.
struct Line {
    std::vector<Vec3> points;
    std::vector<const SceneNode*> nodes;  ///< what stands at each point (the roster at the start)

    // Horizontal distance from q to the nearest leg, or 1e9 when there are fewer than two points.
    float distanceTo(Vec3 q) const {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vec3 a = points[i], d = points[i + 1] - a;
            d.y = 0;
            const float len2 = d.x * d.x + d.z * d.z;
            // t is where q projects onto the leg, clamped to its ends: for a leg from x 0 to 10
            // and q at x 13, z 4, it is 1.3 cut to 1, which gives a distance of 5. A leg of no
            // length counts as its start point.
            const float t = len2 > 0 ? std::clamp(((q.x - a.x) * d.x + (q.z - a.z) * d.z) / len2, 0.0f, 1.0f) : 0;
            best = std::min(best, flatDistance(q, a + d * t));
        }
        return best;
    }
    /// Calls `each(leg, metres along it, point)` every kStep m.
    template <class Fn> void walk(Fn&& each) const {
        for (size_t leg = 0; leg + 1 < points.size(); ++leg) {
            const float length = flatDistance(points[leg], points[leg + 1]);
            // A leg of 2.5 m is sampled at 0, 1 and 2 m. Its end is picked up as the start of the
            // next leg, and a leg of no length still gets one call.
            for (float d = 0; d <= length; d += kStep)
                each(leg, d, points[leg] + (points[leg + 1] - points[leg]) * (length > 0 ? d / length : 0));
        }
    }
};

// Fills line in driving order and returns false without a roster, a "LightParent" node or a second
// point. The gates count in child order, so reordering them changes the course.
bool courseLine(const LintScene& s, Line& line) {
    const SceneNode* roster = s.carrier<OffRoadVehicleManager>();
    const SceneNode* gates = s.named("LightParent");
    if (!roster || !gates) return false;
    auto add = [&](const SceneNode* n) {
        line.points.push_back(n->position());
        line.nodes.push_back(n);
    };
    add(roster);
    for (size_t i = 0; i < gates->childCount(); ++i) add(gates->child(i));
    // A finish takes precedence over a final bay, so at most one of them ends the line.
    if (const SceneNode* end = s.carrier<finish>()) add(end);
    else if (const SceneNode* bay = s.carrier<FinalPositionScript>()) add(bay);
    return line.points.size() >= 2;
}

// Terrains without samples are left out, so callers can index the samples of those returned.
std::vector<const HeightfieldTerrain*> terrains(const LintScene& s) {
    std::vector<const HeightfieldTerrain*> out;
    for (SceneNode* n : s.nodes)
        if (const HeightfieldTerrain* t = n->getComponent<HeightfieldTerrain>(); t && !t->samples().empty()) out.push_back(t);
    return out;
}

/// The terrain under (x, z), the highest where two overlap; nullptr off every terrain.
const HeightfieldTerrain* terrainUnder(const std::vector<const HeightfieldTerrain*>& all, Vec3 q, float& height) {
    // Positions are taken relative to the terrain node, which sits at the centre of its area.
    // height is written only when a terrain is found, so callers must test the result before
    // reading it.
    const HeightfieldTerrain* found = nullptr;
    for (const HeightfieldTerrain* t : all) {
        const Vec3 o = t->node().position();
        const float x = q.x - o.x, z = q.z - o.z;
        if (std::fabs(x) > t->size.x / 2 || std::fabs(z) > t->size.z / 2) continue;
        const float h = o.y + t->heightAt(x, z);
        if (!found || h > height) found = t, height = h;
    }
    return found;
}

// An axis-aligned box in world space. The margin widens it sideways only, never up or down, and a
// point exactly on a face is outside.
struct FailBox {
    const SceneNode* node;
    Vec3 lo, hi;
    bool holds(Vec3 q, float margin) const {
        return q.x > lo.x - margin && q.x < hi.x + margin && q.y > lo.y && q.y < hi.y && q.z > lo.z - margin &&
               q.z < hi.z + margin;
    }
};

// A fail volume is a node that carries both a BoxCollider and a ColliderHandler.
std::vector<FailBox> failVolumes(const LintScene& s) {
    std::vector<FailBox> out;
    for (SceneNode* n : s.nodes) {
        const BoxCollider* box = n->getComponent<BoxCollider>();
        if (!box || !n->getComponent<ColliderHandler>()) continue;
        const Vec3 scale = n->lossyScale();
        const Vec3 half{box->size.x * scale.x / 2, box->size.y * scale.y / 2, box->size.z * scale.z / 2};
        // The collider's centre is a local offset, so it is scaled like the size: an offset of 1
        // at scale 3 moves the box 3 m.
        const Vec3 mid = n->position() + Vec3{box->center.x * scale.x, box->center.y * scale.y, box->center.z * scale.z};
        out.push_back({n, mid - half, mid + half});
    }
    return out;
}

/// Whether the ground between `a` and `b` offers a way no steeper than `degrees` at any step,
/// clear of the fail volumes, within kRoundCorridor of the straight line.
bool wayRound(const HeightfieldTerrain& t, Vec3 a, Vec3 b, float degrees, const std::vector<FailBox>& fails) {
    // A breadth-first search over the terrain's height samples, from the one nearest a to the one
    // nearest b.
    const int n = t.resolution;
    const Vec3 o = t.node().position();
    // n samples span n - 1 cells, so 101 samples over 100 m lie 1 m apart.
    const float cx = t.size.x / float(n - 1), cz = t.size.z / float(n - 1);
    // Rounds to the nearest sample and clamps to the edge, so points off the terrain still give a
    // valid index. With those 101 samples centred on x 0, x 12.4 gives 62.4 and so column 62.
    auto column = [&](float x) { return std::clamp(int(std::lround((x - o.x + t.size.x / 2) / cx)), 0, n - 1); };
    auto row = [&](float z) { return std::clamp(int(std::lround((z - o.z + t.size.z / 2) / cz)), 0, n - 1); };
    // The search window is the box around both ends, grown by the corridor on each side.
    const int i0 = column(std::min(a.x, b.x) - kRoundCorridor), i1 = column(std::max(a.x, b.x) + kRoundCorridor);
    const int j0 = row(std::min(a.z, b.z) - kRoundCorridor), j1 = row(std::max(a.z, b.z) + kRoundCorridor);
    const auto& h = t.samples();
    // World position of a sample; samples are stored row by row, with i along x and j along z.
    auto at = [&](int i, int j) {
        return Vec3{o.x - t.size.x / 2 + float(i) * cx, o.y + h[size_t(j) * size_t(n) + size_t(i)], o.z - t.size.z / 2 + float(j) * cz};
    };
    // The limit as metres of height per metre of ground: 20° allows about 0.36.
    const float rise = std::tan(degrees * kDegToRad);
    std::vector<char> seen(size_t(n) * size_t(n), 0);
    std::deque<std::pair<int, int>> open{{column(a.x), row(a.z)}};
    seen[size_t(open.front().second) * size_t(n) + size_t(open.front().first)] = 1;
    const int gi = column(b.x), gj = row(b.z);
    while (!open.empty()) {
        auto [i, j] = open.front();
        open.pop_front();
        if (i == gi && j == gj) return true;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const int ni = i + di, nj = j + dj;
                if ((!di && !dj) || ni < i0 || ni > i1 || nj < j0 || nj > j1) continue;
                char& mark = seen[size_t(nj) * size_t(n) + size_t(ni)];
                if (mark) continue;
                const Vec3 from = at(i, j), to = at(ni, nj);
                // The limit holds downhill as well as uphill. Diagonal steps are longer and may
                // change height by more.
                if (std::fabs(to.y - from.y) > rise * flatDistance(from, to)) continue;
                // Tested half a metre up, because a point level with the bottom of a box standing
                // on the ground would count as outside it.
                const Vec3 wheel = to + Vec3{0, 0.5f, 0};
                if (std::any_of(fails.begin(), fails.end(), [&](const FailBox& f) { return f.holds(wheel, 0); })) continue;
                // Marked only once a step has passed, so a sample too steep from one neighbour can
                // still be reached from another.
                mark = 1;
                open.emplace_back(ni, nj);
            }
    }
    return false;
}

/// The steepest ramp the garage vehicle in roster slot `slot` climbs from a hill start, measured
/// once per prefab on the proving ground; below 0 when it cannot be measured (`why` says why).
float climbLimit(const LintScene& s, size_t slot, std::string& why) {
    // Kept for the life of the process. The key includes the assets folder, so the same prefab in
    // another folder is measured separately, and the error is stored with the limit so that later
    // calls give the same reason. slot must be a valid index into kGarageVehicles.
    static std::map<std::string, std::pair<float, std::string>> measured;
    const std::string prefab = kGarageVehicles[slot].prefab;
    const std::string key = (s.assetsDir / prefab).string();
    auto it = measured.find(key);
    if (it == measured.end()) {
        VehicleProving proving(s.assetsDir);
        const float limit = proving.steepestClimb(prefab, kClimbResolution);
        it = measured.emplace(key, std::pair{limit, proving.error()}).first;
    }
    why = it->second.second;
    return it->second.first;
}

// Looks at the node itself and its whole subtree.
bool hasHurdle(const SceneNode& n) {
    if (n.compareTag("hurdle")) return true;
    for (size_t i = 0; i < n.childCount(); ++i)
        if (hasHurdle(*n.child(i))) return true;
    return false;
}
}  // namespace

// Takes the steepest climb of each leg and reports it for each vehicle that can neither climb it
// nor find a way round. Only the rise in the direction of travel counts here, so a steep descent
// is not reported.
void courseDrivable(const LintScene& s, LintProblems& p) {
    Line line;
    const auto ground = terrains(s);
    const SceneNode* rosterNode = s.carrier<OffRoadVehicleManager>();
    if (!courseLine(s, line) || ground.empty() || !rosterNode) return;
    // Roster entries beyond the garage table have no prefab to measure and are left out.
    const size_t vehicles = std::min(rosterNode->getComponent<OffRoadVehicleManager>()->vehicles.size(), kGarageVehicles.size());
    std::vector<float> limits(vehicles);
    for (size_t v = 0; v < vehicles; ++v) {
        std::string why;
        limits[v] = climbLimit(s, v, why);
        // A vehicle without a limit is reported once here and skipped in the leg checks below.
        if (limits[v] < 0)
            p.report(rosterNode, "vehicles", format("vehicle %d: no climb limit measured: %s", kGarageVehicles[v].number, why.c_str()));
    }
    const std::vector<FailBox> fails = failVolumes(s);
    for (size_t leg = 0; leg + 1 < line.points.size(); ++leg) {
        const Vec3 a = line.points[leg], b = line.points[leg + 1];
        const float length = flatDistance(a, b);
        float steepest = 0, h0 = 0, h1 = 0;
        const HeightfieldTerrain* under = nullptr;
        // Slides a 4 m window along the leg: a 10 m leg is measured from 0 to 4 m up to 6 to 10 m.
        // A leg shorter than the window is not measured.
        for (float d = 0; d + kGradeBase <= length; d += kStep) {
            const Vec3 p0 = a + (b - a) * (d / length), p1 = a + (b - a) * ((d + kGradeBase) / length);
            const HeightfieldTerrain* t = terrainUnder(ground, p0, h0);
            if (!t || !terrainUnder(ground, p1, h1)) continue;
            // A rise of 1 m over the 4 m window gives about 14°.
            const float grade = std::atan((h1 - h0) / kGradeBase) * kRadToDeg;
            // Starting from 0 means flat and falling legs leave under null, which ends the vehicle
            // loop below at once.
            if (grade > steepest) steepest = grade, under = t;
        }
        // The detour search comes last in the condition, so it runs only for vehicles the straight
        // climb defeats. It covers just the terrain where the steepest window starts.
        for (size_t v = 0; v < vehicles && under; ++v)
            if (limits[v] >= 0 && steepest > limits[v] && !wayRound(*under, a, b, limits[v], fails))
                p.report(line.nodes[leg + 1], "grade",
                         format("%.1f° on the way here, steeper than the %s climbs (%.1f°), and no way round", steepest,
                                kGarageVehicles[v].name, limits[v]));
    }
}

// Reports hurdles too far from the line, later levels without a hurdle, and fail volumes that
// block the line.
void courseProps(const LintScene& s, LintProblems& p) {
    Line line;
    if (!courseLine(s, line)) return;
    for (SceneNode* n : s.nodes)
        if (n->compareTag("hurdle"))
            if (const float off = line.distanceTo(n->position()); off > kBesideLine)
                p.report(n, "position", format("%.0f m from the line: no player meets this hurdle", off));
    if (const SceneNode* levels = s.carrier<LevelSelectScript>())
        for (size_t k = 1; k < levels->childCount(); ++k) {
            // The loop starts at the second child because the first level needs no hurdles.
            // Content without children is passed over.
            const SceneNode& content = *levels->child(k);
            if (content.childCount() && !hasHurdle(content))
                p.report(&content, "hurdle", "none on or beside the line: every level after the first has them");
        }
    const auto ground = terrains(s);
    for (const FailBox& box : failVolumes(s)) {
        // walk cannot be stopped early, so this flag makes the remaining samples return at once
        // and keeps it to one report per volume.
        bool across = false;
        line.walk([&](size_t leg, float d, Vec3 q) {
            float h = 0;
            if (across || !terrainUnder(ground, q, h) || !box.holds({q.x, h + 0.5f, q.z}, kHalfVehicle)) return;
            across = true;
            p.report(box.node, "position",
                     format("across the line %.0f m after %s: the course cannot be finished", d, line.nodes[leg]->path().c_str()));
        });
    }
}

// Only terrains under a sample of the line are checked, so scenery beside the course may lack
// surfaces.
void surfaceCoverage(const LintScene& s, LintProblems& p) {
    Line line;
    if (!courseLine(s, line)) return;
    const auto ground = terrains(s);
    std::vector<const HeightfieldTerrain*> driven;
    // The search through driven keeps each terrain once, however many samples fall on it.
    line.walk([&](size_t, float, Vec3 q) {
        float h = 0;
        if (const HeightfieldTerrain* t = terrainUnder(ground, q, h); t && std::find(driven.begin(), driven.end(), t) == driven.end())
            driven.push_back(t);
    });
    for (const HeightfieldTerrain* t : driven) {
        // The cases run from no map, to no table, to an id outside the table, and a terrain gets
        // at most one report. Ids count from 0, so a table of 4 surfaces accepts 0 to 3, and the
        // first id beyond that is the one named.
        const SurfaceTable* table = t->surfaceTable.get();
        if (t->surfaceIds().empty()) p.report(&t->node(), "surfaceMap", "none: the whole course drives as one surface");
        else if (!table) p.report(&t->node(), "surfaceTable", "unset: the surface map's ids name nothing");
        else if (auto bad = std::find_if(t->surfaceIds().begin(), t->surfaceIds().end(),
                                         [&](uint8_t id) { return id >= table->surfaces.size(); });
                 bad != t->surfaceIds().end())
            p.report(&t->node(), "surfaceMap",
                     format("id %d names no surface of the table's %zu", int(*bad), table->surfaces.size()));
    }
}
