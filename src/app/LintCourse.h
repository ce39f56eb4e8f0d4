#pragma once
// offroad-lint's course rules: the line a player follows (the start, each checkpoint, the finish)
// is drivable by every roster vehicle, its hurdles stand on or beside it and its fail volumes
// beside it, and the ground under it has a surface map.

#include "app/LintRules.h"

/// No climb on the line steeper than a roster vehicle's measured limit, unless a way round exists.
void courseDrivable(const LintScene& s, LintProblems& p);
/// Hurdles on or beside the line, every level after the first has some, no fail volume across it.
void courseProps(const LintScene& s, LintProblems& p);
/// Every terrain of a course has a surface map and its table.
void surfaceCoverage(const LintScene& s, LintProblems& p);
