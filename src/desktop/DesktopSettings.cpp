/*
 * Turns the desktop settings into a JSON file and back. Loading starts from a default
 * DesktopSettings and overwrites only the fields that are present and valid, so a missing or
 * broken file still gives usable settings, with one warning for each rejected value. A small
 * reader carries the JSON object, the warning list and a path prefix through the helpers for
 * resolution, key bindings and controller. Saving writes the same field names that loading looks
 * up, so a field added or renamed on one side must change on the other too. The file is written
 * beside its target first and then renamed over it.
 */
#include "desktop/DesktopSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/TextFile.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMinWindowSide = 320;     ///< px
constexpr int kMaxWindowSide = 16384;   ///< px, beyond any display

// Checks one JSON object field by field. An absent field is silently skipped and a bad one adds a
// warning; in both cases the output variable keeps the value it had, which is the default. It
// holds references to the document and the warning list, so both must outlive it.
class Reader {
public:
    /// `prefix` names the object read ("controller/"), for the warnings.
    Reader(const json& doc, const fs::path& file, std::vector<std::string>& warnings, std::string prefix = {})
        : doc_(doc), file_(file), warnings_(warnings), prefix_(std::move(prefix)) {}
    // The child appends to the same warning list and extends the prefix, so a bad dead zone is
    // reported as "controller/deadZone".
    Reader nested(const json& doc, const std::string& name) { return Reader(doc, file_, warnings_, prefix_ + name + "/"); }

    void warn(const std::string& field, const std::string& what) {
        // Field names come from the file: a key with a newline must not make two lines anywhere the warning shows.
        warnings_.push_back(file_.string() + ": " + logging::escapeControl(prefix_ + field) + ": expected " + what + "; using the default");
    }
    // Null means absent. The pointer leads into the document and is good only while that lives
    // unchanged.
    const json* field(const char* name) {
        auto it = doc_.find(name);
        return it == doc_.end() ? nullptr : &*it;
    }
    void boolean(const char* name, bool& out) {
        if (const json* v = field(name)) {
            if (v->is_boolean()) out = v->get<bool>();
            else warn(name, "true or false");
        }
    }
    void unitFloat(const char* name, float& out) { number(name, out, 0, 1); }
    // Both bounds are inclusive. The range is tested on the double, before the value is narrowed
    // to float.
    void number(const char* name, float& out, double lo, double hi) {
        if (const json* v = field(name)) {
            if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= lo && v->get<double>() <= hi)
                out = v->get<float>();
            else warn(name, "a number from " + trimmed(lo) + " to " + trimmed(hi));
        }
    }


private:
    // std::to_string gives six decimals, so 0.75 arrives as "0.750000" and leaves as "0.75". For
    // 10 the zeros go only as far as the point, giving "10.", and then the point is dropped.
    static std::string trimmed(double v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    }
    const json& doc_;
    fs::path file_;
    std::vector<std::string>& warnings_;
    std::string prefix_;
};

void readResolution(Reader& r, DesktopSettings& s) {
    const json* v = r.field("resolution");
    if (!v) return;
    // Reads a long long, because a huge number narrowed to int first could wrap into the allowed
    // range. A side written as 1280.0 is not an integer and is refused.
    auto side = [](const json& e) {
        return e.is_number_integer() && e.get<long long>() >= kMinWindowSide && e.get<long long>() <= kMaxWindowSide;
    };
    if (v->is_array() && v->size() == 2 && side((*v)[0]) && side((*v)[1])) {
        s.width = (*v)[0].get<int>();
        s.height = (*v)[1].get<int>();
    } else if (v->is_array() && v->size() == 2 && (*v)[0] == 0 && (*v)[1] == 0) {
        // Zero counts only when both sides are zero: [0, 720] fails both branches and ends in the
        // warning.
        s.width = s.height = 0;
    } else {
        r.warn("resolution", "[width, height] in pixels, each " + std::to_string(kMinWindowSide) + " to " +
                                 std::to_string(kMaxWindowSide) + ", or [0, 0] for the desktop's size");
    }
}

// Each entry stands alone: a bad one is reported and skipped, and the others still apply. Actions
// the file doesn't mention keep their default keys.
void readBindings(Reader& r, DesktopSettings& s) {
    const json* v = r.field("bindings");
    if (!v) return;
    if (!v->is_object()) {
        r.warn("bindings", "an object of action: [key, key]");
        return;
    }
    for (auto& [id, keys] : v->items()) {
        std::optional<BindAction> action;
        for (size_t i = 0; i < kBindActionCount; ++i)
            if (bindActionInfo(static_cast<BindAction>(i)).id == id) action = static_cast<BindAction>(i);
        std::string field = "bindings/" + id;
        if (!action) {
            r.warn(field, "a known action");
            continue;
        }
        // This limit also keeps codes[slot] in bounds in the loop below.
        if (!keys.is_array() || keys.size() > KeyBindings::kSlots) {
            r.warn(field, "a list of up to two key names");
            continue;
        }
        // Validate the whole entry before binding anything, so a bad name changes nothing.
        KeyBindings::Slots codes{};
        bool ok = true;
        for (size_t slot = 0; slot < keys.size() && ok; ++slot) {
            if (!keys[slot].is_string()) ok = false;
            else if (const std::string& name = keys[slot].get_ref<const std::string&>(); !name.empty()) {
                // Code 0 stands for no key, so an unknown name fails here, while an empty string
                // skips the lookup and leaves its slot at 0.
                codes[slot] = KeyBindings::scancodeFromName(name);
                ok = codes[slot] != 0;
            }
        }
        if (!ok) {
            r.warn(field, "key names such as \"Left\", \"A\" or \"Space\"");
            continue;
        }
        // Clearing comes first so that the defaults don't survive in slots the file leaves out:
        // ["A"] ends with one key, and an empty list unbinds the action.
        for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot) s.bindings.clear(*action, slot);
        for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot)
            if (codes[slot]) s.bindings.bind(*action, slot, codes[slot]);
    }
}

/// "controller": {"deadZone", "sensitivity", "linearity", "rumble", "bindings": {action: input}}.
/// A file from before the controller settings has none, and keeps the defaults.
void readController(Reader& r, DesktopSettings& s) {
    const json* v = r.field("controller");
    if (!v) return;
    if (!v->is_object()) {
        r.warn("controller", "an object");
        return;
    }
    Reader c = r.nested(*v, "controller");
    c.number("deadZone", s.stick.deadZone, 0, 0.5);
    c.number("sensitivity", s.stick.sensitivity, 0.5, 2);
    c.number("linearity", s.stick.linearity, 1, 3);
    c.unitFloat("rumble", s.rumble);
    const json* b = c.field("bindings");
    if (!b) return;
    if (!b->is_object()) {
        c.warn("bindings", "an object of action: input");
        return;
    }
    Reader bindings = c.nested(*b, "bindings");
    for (auto& [id, input] : b->items()) {
        std::optional<PadAction> action;
        for (size_t i = 0; i < kPadActionCount; ++i)
            if (padActionInfo(static_cast<PadAction>(i)).id == id) action = static_cast<PadAction>(i);
        // A value that isn't a string becomes nullopt, so it gets the same warning as an unknown
        // input name.
        std::optional<PadInput> in = input.is_string() ? PadBindings::inputFromId(input.get_ref<const std::string&>()) : std::nullopt;
        if (!action) bindings.warn(id, "a known action");
        else if (!in) bindings.warn(id, "an input such as \"button:a\" or \"axis:+righttrigger\"");
        else s.pad.bind(*action, *in);
    }
}

}  // namespace

// A relative XDG_CONFIG_HOME is ignored in favour of HOME. With neither usable the path is empty,
// which loading takes as plain defaults and saving reports as an error.
fs::path defaultSettingsPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "offroad" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "offroad" / "settings.json";
    return {};
}

SettingsLoad loadDesktopSettings(const fs::path& file) {
    SettingsLoad result;
    std::error_code ec;
    // A file that doesn't exist is normal, as on a first run, so it gives defaults without a
    // warning.
    if (file.empty() || !fs::exists(file, ec)) return result;
    std::string text;
    if (std::string error = readTextFile(file, file.string(), text); !error.empty()) {
        result.warnings.push_back(error + "; using the default settings");
        return result;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested on the
    // next line.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.warnings.push_back(file.string() + ": expected a JSON object; using the default settings");
        return result;
    }
    Reader r(doc, file, result.warnings);
    DesktopSettings& s = result.settings;
    readResolution(r, s);
    r.boolean("fullscreen", s.fullscreen);
    r.boolean("vsync", s.vsync);
    r.unitFloat("masterVolume", s.masterVolume);
    r.unitFloat("cameraShake", s.cameraShake);
    r.boolean("touchMode", s.touchMode);
    r.boolean("adverts", s.adverts);
    r.boolean("frameStats", s.frameStats);
    r.number("gameSpeed", s.gameSpeed, 0.5, 1);
    r.number("hudScale", s.hudScale, 0.75, 1.5);
    r.boolean("colourBlindSafe", s.colourBlindSafe);
    if (const json* v = r.field("renderScale")) {
        // The allowed values are 0 or 0.25 to 1, which a single range can't express. Anything that
        // isn't a number becomes -1, which fails both tests and so reaches the warning.
        double d = v->is_number() ? v->get<double>() : -1;
        if (d == 0 || (d >= 0.25 && d <= 1)) s.renderScale = static_cast<float>(d);
        else r.warn("renderScale", "0 (automatic) or a share of the window from 0.25 to 1");
    }
    readBindings(r, s);
    readController(r, s);
    if (const json* v = r.field("camera")) {
        if (v->is_object()) {
            Reader c = r.nested(*v, "camera");
            c.number("distance", s.cameraDistance, -2, 8);
            c.number("height", s.cameraHeight, -1, 4);
            c.number("fieldOfView", s.fovOffset, -10, 30);
        } else {
            r.warn("camera", "an object");
        }
    }
    return result;
}

// Returns an empty string on success, else one line saying what failed.
std::string saveDesktopSettings(const fs::path& file, const DesktopSettings& s) {
    if (file.empty()) return "settings: no folder to save in (set XDG_CONFIG_HOME or HOME)";
    json doc;
    doc["resolution"] = {s.width, s.height};
    doc["fullscreen"] = s.fullscreen;
    doc["vsync"] = s.vsync;
    doc["masterVolume"] = s.masterVolume;
    doc["cameraShake"] = s.cameraShake;
    doc["touchMode"] = s.touchMode;
    doc["adverts"] = s.adverts;
    doc["frameStats"] = s.frameStats;
    doc["gameSpeed"] = s.gameSpeed;
    doc["renderScale"] = s.renderScale;
    doc["hudScale"] = s.hudScale;
    doc["colourBlindSafe"] = s.colourBlindSafe;
    json bindings = json::object();
    for (size_t i = 0; i < kBindActionCount; ++i) {
        auto action = static_cast<BindAction>(i);
        json keys = json::array();
        // Keys are written in slot order, since loading takes the position in the list as the
        // slot.
        for (int code : s.bindings.slots(action)) keys.push_back(KeyBindings::keyName(code));
        bindings[std::string(bindActionInfo(action).id)] = keys;
    }
    doc["bindings"] = bindings;
    json pad = json::object();
    for (size_t i = 0; i < kPadActionCount; ++i) {
        auto action = static_cast<PadAction>(i);
        pad[std::string(padActionInfo(action).id)] = PadBindings::inputId(s.pad.input(action));
    }
    doc["camera"] = {{"distance", s.cameraDistance}, {"height", s.cameraHeight}, {"fieldOfView", s.fovOffset}};
    doc["controller"] = {{"deadZone", s.stick.deadZone}, {"sensitivity", s.stick.sensitivity},
                         {"linearity", s.stick.linearity}, {"rumble", s.rumble}, {"bindings", pad}};

    std::error_code ec;
    // The error code isn't checked here: if the folder can't be made, opening the temporary file
    // below fails and is reported there.
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    // The temporary file sits in the same folder, settings.json.tmp for settings.json, so the
    // rename stays within one file system and a failed write leaves the old settings untouched.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Flushing pushes buffered text out now, so that a full disk shows in the stream state
        // tested next. The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out) return temp.string() + ": could not write the settings";
    }
    fs::rename(temp, file, ec);
    if (ec) return file.string() + ": could not replace the settings: " + ec.message();
    return {};
}
