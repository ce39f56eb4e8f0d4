// Any bytes as a runner script: actions, or one error line naming the line.
// Seeds: the scripts of the tests.
#include "FuzzSupport.h"

#include "app/RunnerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto script = parseRunnerScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!script) fuzz::requireOneLine(error);
    return 0;
}
