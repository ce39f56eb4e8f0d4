/*
 * Keeps the registered flags in a function-local static, built on first use, so registrations
 * during static initialisation find it ready.
 */
#include "app/RunnerExtensions.h"

std::vector<RunnerExtension>& runnerExtensions() {
    static std::vector<RunnerExtension> list;
    return list;
}
