/*
 * Turns a script's text into actions sorted by time, or stops at the first line that doesn't parse
 * and says what was expected there. Each line is split into words to check its shape, while names
 * that may hold spaces are cut from the raw line by tail(). The verb picks the action's kind and
 * fills just the fields that kind uses; the rest keep their defaults.
 */
#include "app/RunnerScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
bool parseNumber(const std::string& s, double& out) {
    // stod throws when there is no number or it is out of range; both count as "not a number"
    // here. Comparing `used` with the size refuses a tail, as in "1.5s".
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // Extraction skips all whitespace, so the '\r' of a Windows line ending never sticks to the
    // last word, and a blank line gives no words.
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

/// Everything after the first `skip` words, trimmed: node paths may hold spaces.
std::string tail(const std::string& line, size_t skip) {
    size_t pos = 0;
    // Each round steps over blanks and then one word. With skip 3, "at 1.5 click /Objective
    // Dialog/OK" leaves "/Objective Dialog/OK".
    for (size_t i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string::npos) return {};
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}
}  // namespace

std::optional<std::vector<ScriptAction>> parseRunnerScript(const std::string& text, const std::string& file,
                                                           std::string& error) {
    std::vector<ScriptAction> actions;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Takes `number` by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(number) + ": expected " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counts comments and blank lines too, so that messages match the line numbers of the
        // file.
        ++number;
        // A '#' starts a comment only as the first thing on a line; further on it may belong to a
        // node path.
        if (auto hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash) continue;
        auto w = splitWords(line);
        if (w.empty()) continue;
        ScriptAction a;
        a.line = number;
        double t;
        // The size is tested first, which makes w[1] and w[2] valid here and for the verb below.
        if (w.size() < 3 || w[0] != "at" || !parseNumber(w[1], t) || t < 0)
            return fail("\"at <seconds> <action> ...\"");
        a.at = t;
        const std::string& verb = w[2];
        // Reads `count` numbers from word `from` on, which must end the line `extra` words early.
        auto numbers = [&](size_t from, size_t count, float* out, size_t extra = 0) {
            // The count must be exact. For pointer this means six words, so w[5] exists when its
            // phase is read.
            if (w.size() != from + count + extra) return false;
            for (size_t i = 0; i < count; ++i) {
                double v;
                if (!parseNumber(w[from + i], v)) return false;
                out[i] = static_cast<float>(v);
            }
            return true;
        };
        if (verb == "click" || verb == "text") {
            a.kind = verb == "click" ? ScriptAction::Kind::Click : ScriptAction::Kind::Text;
            a.path = tail(line, 3);
            if (a.path.empty()) return fail("a node path after \"" + verb + "\"");
        } else if (verb == "wait") {
            // Needs a fifth word: "at 6 wait scene" alone waits for a node called "scene".
            bool scene = w.size() >= 5 && w[3] == "scene";
            a.kind = scene ? ScriptAction::Kind::WaitScene : ScriptAction::Kind::WaitShown;
            a.path = tail(line, scene ? 4 : 3);
            if (a.path.empty()) return fail("\"wait scene <name>\" or \"wait <node path>\"");
        } else if (verb == "axis") {
            a.kind = ScriptAction::Kind::Axis;
            // Axis names may hold a space ("Mouse X"): the value is the last word.
            double v;
            if (w.size() < 5 || !parseNumber(w.back(), v)) return fail("\"axis <name> <value>\"");
            std::string name = tail(line, 3);
            // Drops the value and then the blanks before it: "Mouse X 0.5" becomes "Mouse X " and
            // then "Mouse X".
            name = name.substr(0, name.find_last_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            if (!parseAxis(name, a.axis)) return fail("an axis name (Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)");
            // Horizontal and Vertical are held to -1 … 1; the mouse axes below take the number as
            // written, so 12 stays 12.
            a.value = static_cast<float>(std::clamp(v, -1.0, 1.0));
            if (a.axis == Axis::MouseX || a.axis == Axis::MouseY || a.axis == Axis::MouseScrollWheel)
                a.value = static_cast<float>(v);
        } else if (verb == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (w.size() < 5 || (w.back() != "down" && w.back() != "up")) return fail("\"key <name> down|up\"");
            std::string name = tail(line, 3);
            name = name.substr(0, name.find_last_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            if (!parseKey(name, a.key)) return fail("a key name (Q, E, Space, C, Escape, PageUp, PageDown, Tab)");
            a.down = w.back() == "down";
        } else if (verb == "fire1") {
            a.kind = ScriptAction::Kind::Fire1;
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("\"fire1 down|up\"");
            a.down = w[3] == "down";
        } else if (verb == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            // Six words leave at least one for the path once the two offsets are taken from the
            // end.
            if (w.size() < 6) return fail("\"drag <node path> <dx> <dy>\"");
            float d[2];
            if (!numbers(w.size() - 2, 2, d)) return fail("two numbers for the drag offset");
            std::string rest = tail(line, 3);
            // Takes one number off the end per round: "/Garage/Strip -400 0", then "/Garage/Strip
            // -400", then "/Garage/Strip".
            for (int i = 0; i < 2; ++i) {
                rest = rest.substr(0, rest.find_last_of(" \t"));
                rest.erase(rest.find_last_not_of(" \t") + 1);
            }
            a.path = rest;
            a.vector = {d[0], d[1], 0};
        } else if (verb == "pointer") {
            a.kind = ScriptAction::Kind::Pointer;
            float p[2];
            if (!numbers(3, 2, p, 1)) return fail("\"pointer <x> <y> down|move|up\"");
            if (w[5] == "down") a.phase = PointerPhase::Down;
            else if (w[5] == "move") a.phase = PointerPhase::Move;
            else if (w[5] == "up") a.phase = PointerPhase::Up;
            else return fail("down, move or up");
            a.vector = {p[0], p[1], 0};
        } else if (verb == "nav") {
            a.kind = ScriptAction::Kind::Nav;
            if (w.size() != 4 || !parseNav(w[3], a.nav)) return fail("\"nav up|down|left|right|accept|back\"");
        } else if (verb == "tilt") {
            a.kind = ScriptAction::Kind::Tilt;
            float v[3];
            if (!numbers(3, 3, v)) return fail("\"tilt <x> <y> <z>\"");
            a.vector = {v[0], v[1], v[2]};
        } else {
            return fail("an action (click, text, axis, key, fire1, drag, pointer, tilt, wait, nav)");
        }
        actions.push_back(std::move(a));
    }
    // Lines may stand in any order of time. The sort is stable so that actions at the same time
    // run as written, such as a key's down before its up.
    std::stable_sort(actions.begin(), actions.end(), [](auto& x, auto& y) { return x.at < y.at; });
    return actions;
}
