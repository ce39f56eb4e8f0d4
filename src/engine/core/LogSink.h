#pragma once
// Where log lines go: stderr unless the runner, a tool or a test takes them.

#include <functional>
#include <string_view>

#include "platform/Log.h"

namespace logging {
using Sink = std::function<void(LogLevel, std::string_view)>;
void setSink(Sink sink);  ///< replaces the sink; nullptr restores stderr
}  // namespace logging
