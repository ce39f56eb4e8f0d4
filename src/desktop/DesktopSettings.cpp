#include "desktop/DesktopSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/TextFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMinWindowSide = 320;     ///< px
constexpr int kMaxWindowSide = 16384;   ///< px, beyond any display

class Reader {
public:
    Reader(const json& doc, const fs::path& file, std::vector<std::string>& warnings)
        : doc_(doc), file_(file.string()), warnings_(warnings) {}

    void warn(const std::string& field, const std::string& what) {
        warnings_.push_back(file_ + ": " + field + ": expected " + what + "; using the default");
    }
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
    void unitFloat(const char* name, float& out) {
        if (const json* v = field(name)) {
            if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 && v->get<double>() <= 1)
                out = v->get<float>();
            else warn(name, "a number from 0 to 1");
        }
    }

private:
    const json& doc_;
    std::string file_;
    std::vector<std::string>& warnings_;
};

void readResolution(Reader& r, DesktopSettings& s) {
    const json* v = r.field("resolution");
    if (!v) return;
    auto side = [](const json& e) {
        return e.is_number_integer() && e.get<long long>() >= kMinWindowSide && e.get<long long>() <= kMaxWindowSide;
    };
    if (v->is_array() && v->size() == 2 && side((*v)[0]) && side((*v)[1])) {
        s.width = (*v)[0].get<int>();
        s.height = (*v)[1].get<int>();
    } else if (v->is_array() && v->size() == 2 && (*v)[0] == 0 && (*v)[1] == 0) {
        s.width = s.height = 0;
    } else {
        r.warn("resolution", "[width, height] in pixels, each " + std::to_string(kMinWindowSide) + " to " +
                                 std::to_string(kMaxWindowSide) + ", or [0, 0] for the desktop's size");
    }
}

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
                codes[slot] = KeyBindings::scancodeFromName(name);
                ok = codes[slot] != 0;
            }
        }
        if (!ok) {
            r.warn(field, "key names such as \"Left\", \"A\" or \"Space\"");
            continue;
        }
        for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot) s.bindings.clear(*action, slot);
        for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot)
            if (codes[slot]) s.bindings.bind(*action, slot, codes[slot]);
    }
}

}  // namespace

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
    if (file.empty() || !fs::exists(file, ec)) return result;
    std::string text;
    if (std::string error = readTextFile(file, file.string(), text); !error.empty()) {
        result.warnings.push_back(error + "; using the default settings");
        return result;
    }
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
    r.boolean("touchMode", s.touchMode);
    r.boolean("adverts", s.adverts);
    r.boolean("frameStats", s.frameStats);
    if (const json* v = r.field("renderScale")) {
        double d = v->is_number() ? v->get<double>() : -1;
        if (d == 0 || (d >= 0.25 && d <= 1)) s.renderScale = static_cast<float>(d);
        else r.warn("renderScale", "0 (automatic) or a share of the window from 0.25 to 1");
    }
    readBindings(r, s);
    return result;
}

std::string saveDesktopSettings(const fs::path& file, const DesktopSettings& s) {
    if (file.empty()) return "settings: no folder to save in (set XDG_CONFIG_HOME or HOME)";
    json doc;
    doc["resolution"] = {s.width, s.height};
    doc["fullscreen"] = s.fullscreen;
    doc["vsync"] = s.vsync;
    doc["masterVolume"] = s.masterVolume;
    doc["touchMode"] = s.touchMode;
    doc["adverts"] = s.adverts;
    doc["frameStats"] = s.frameStats;
    doc["renderScale"] = s.renderScale;
    json bindings = json::object();
    for (size_t i = 0; i < kBindActionCount; ++i) {
        auto action = static_cast<BindAction>(i);
        json keys = json::array();
        for (int code : s.bindings.slots(action)) keys.push_back(KeyBindings::keyName(code));
        bindings[std::string(bindActionInfo(action).id)] = keys;
    }
    doc["bindings"] = bindings;

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) return temp.string() + ": could not write the settings";
    }
    fs::rename(temp, file, ec);
    if (ec) return file.string() + ": could not replace the settings: " + ec.message();
    return {};
}
