// A store program for the syscall tests: opens the progress store in a folder and runs the
// actions named on its command line, as the game would.
//   store_driver DIR ACTION...
//   ACTION: KEY=INT (write), save, flush, tick:SECONDS, get:KEY, trouble, heal (the disk works again)
// "store saved" goes to stdout by write(2) right when the store announces it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/store/SqliteSettingsStore.h"

namespace {
void say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) < 0) std::exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SqliteSettingsStore store;
    store.setSaveObserver([] { say("store saved"); });
    const StoreOpenResult opened = store.open(argv[1]);
    if (!opened.ok) {
        say("open failed: " + opened.message);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string action = argv[i];
        if (action == "save") {
            store.save();
        } else if (action == "flush") {
            store.flush();
        } else if (action.starts_with("tick:")) {
            store.tick(std::atof(action.c_str() + 5));
        } else if (action == "heal") {
            unsetenv("OFFROAD_SHIM_FULL");
        } else if (action == "trouble") {
            say("trouble: " + std::string(store.trouble()));
        } else if (action.starts_with("get:")) {
            const std::string key = action.substr(4);
            say(key + "=" + (store.hasKey(key) ? std::to_string(store.getInt(key)) : "none"));
        } else if (const size_t eq = action.find('='); eq != std::string::npos) {
            store.setInt(action.substr(0, eq), std::atoi(action.c_str() + eq + 1));
        } else {
            return 2;
        }
    }
    return 0;
}
