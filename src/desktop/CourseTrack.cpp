/*
 * Builds a line of points from named scene nodes and classes each terrain sample by its distance
 * to that line. `findCourse()` gives the points in world space, and `paintCourse()` brings the
 * grid samples there too.
 */
#include "desktop/CourseTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneNode.h"

CourseLine findCourse(const Scene& scene) {
    CourseLine course;
    const SceneNode* start = scene.find("Roster");
    if (!start) start = scene.findWithTag("Player");
    if (start) course.points.push_back(start->position());
    if (const SceneNode* gates = scene.find("LightParent"))
        for (size_t i = 0; i < gates->childCount(); ++i) course.points.push_back(gates->child(i)->position());
    // The first name found ends the search, so "Finish" wins over "Final Bay".
    for (const char* end : {"Finish", "Final Bay"})
        if (const SceneNode* n = scene.find(end)) {
            course.points.push_back(n->position());
            break;
        }
    if (course.points.size() < 2) course.points.clear();
    return course;
}

std::vector<GroundLook> paintCourse(const HeightGrid& grid, const Mat4& world, const CourseLine& course) {
    std::vector<GroundLook> looks(static_cast<size_t>(grid.columns * grid.rows), GroundLook::Wild);
    if (course.points.size() < 2) return looks;
    constexpr float kOuter = CourseLine::kTrackHalfWidth + CourseLine::kVergeWidth;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            Vec3 p = world.transformPoint(grid.origin + Vec3{static_cast<float>(c) * grid.cellSizeX, 0, static_cast<float>(r) * grid.cellSizeZ});
            // Starting at the outer edge, 7 m, leaves farther samples Wild.
            float nearest = kOuter;
            for (size_t i = 0; i + 1 < course.points.size(); ++i) {
                // Distance is measured in plan, on x and z, so height does not count.
                Vec2 a{course.points[i].x, course.points[i].z}, b{course.points[i + 1].x, course.points[i + 1].z}, q{p.x, p.z};
                Vec2 ab = b - a, aq = q - a;
                float len2 = ab.x * ab.x + ab.y * ab.y;
                // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), a
                // sample at (12, 3) gets t = 1 and lies 3.6 m away, on the track. Coinciding
                // points take t = 0 and avoid a division by zero.
                float t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
                nearest = std::min(nearest, (aq - ab * t).length());
            }
            GroundLook& look = looks[static_cast<size_t>(r * grid.columns + c)];
            if (nearest < CourseLine::kTrackHalfWidth) look = GroundLook::Track;
            else if (nearest < kOuter) look = GroundLook::Verge;
        }
    return looks;
}
