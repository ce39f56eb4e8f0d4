#include "platform/Assert.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace {
// Once per place: a broken invariant inside a frame would otherwise fill the log.
void logOnce(const char* file, int line, const char* condition) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.emplace(file, line).second) return;
    }
    logError("assertion failed at ", file, ":", line, ": ", condition);
}

assertion::Handler current = &logOnce;
}  // namespace

namespace assertion {

Handler setHandler(Handler handler) {
    Handler previous = current;
    current = handler ? handler : &logOnce;
    return previous;
}

void fail(const char* file, int line, const char* condition) { current(file, line, condition); }

}  // namespace assertion
