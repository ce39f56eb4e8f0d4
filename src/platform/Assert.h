#pragma once
// Checks of the runtime's own invariants (not of loaded data: that is refused at load with a
// message). A broken one goes to one replaceable handler: the game logs the file, line and
// condition once per place and carries on where it can; the tests make it a failure.
//
//   if (!OFFROAD_ASSERT(record != nullptr)) return;

namespace assertion {

using Handler = void (*)(const char* file, int line, const char* condition);

/// Replaces the handler and returns the previous one; nullptr restores the game's own.
Handler setHandler(Handler handler);
/// Reports a broken invariant to the handler.
void fail(const char* file, int line, const char* condition);

}  // namespace assertion

/// True when `condition` holds; otherwise reports it and gives false, so the caller can carry on.
#define OFFROAD_ASSERT(condition) \
    (static_cast<bool>(condition) ? true : (::assertion::fail(__FILE__, __LINE__, #condition), false))
