// Linked into every test program: an assertion that fires fails the running test.
#include <gtest/gtest.h>

#include "platform/Assert.h"

namespace {
void failTheTest(const char* file, int line, const char* condition) {
    ADD_FAILURE_AT(file, line) << "assertion failed: " << condition;
}
[[maybe_unused]] const bool kInstalled = (assertion::setHandler(&failTheTest), true);
}  // namespace
