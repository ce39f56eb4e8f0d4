/*
 * Hashes a scene file and then the templates it reaches, following "prefab" names from file to
 * file. pending holds the names still to visit and done those already taken, and each file's bytes
 * are chained into one running hash. The raw bytes count, so even a change of white space gives
 * another hash.
 */
#include "replay/LevelContentHash.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetLibrary.h"
#include "replay/Recording.h"

namespace {

constexpr std::string_view kLevelTerrain = "GameTerrain";  ///< instantiated by the level controller

bool isCanvas(std::string_view name) { return name.size() >= 6 && name.substr(name.size() - 6) == "Canvas"; }

// Descends into all values, so a name nested at any depth is found; the set drops repeats.
void collectTemplates(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("prefab"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
        for (const auto& [key, value] : j.items()) collectTemplates(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) collectTemplates(value, out);
    }
}

bool hashFile(const std::filesystem::path& file, uint64_t& hash) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    hash = fnv1a(bytes.data(), bytes.size(), hash);
    return true;
}

}  // namespace

uint64_t levelContentHash(AssetLibrary& assets, std::string_view scene, std::string& error) {
    std::filesystem::path sceneFile = assets.scenePath(scene);
    uint64_t hash = fnv1a(scene.data(), scene.size());
    if (sceneFile.empty() || !hashFile(sceneFile, hash)) {
        error = "no level \"" + std::string(scene) + "\" in this build";
        return 0;
    }
    // Sorted sets take the smallest pending name first, so the visiting order does not depend on
    // where a name stands in a file.
    std::set<std::string> pending{std::string(kLevelTerrain)}, done;
    {
        std::ifstream in(sceneFile);
        // With exceptions off, text that is not JSON parses to a discarded value, which adds no
        // names.
        collectTemplates(nlohmann::json::parse(in, nullptr, false), pending);
    }
    while (!pending.empty()) {
        std::string name = *pending.begin();
        pending.erase(pending.begin());
        // A canvas is passed over, and with it whatever only it reaches.
        if (!done.insert(name).second || isCanvas(name)) continue;
        std::string file, problem;
        const nlohmann::json* doc = assets.findTemplate(name, file, problem);
        if (!doc) {
            if (name == kLevelTerrain) continue;  // a level may do without a shared terrain
            error = file + ": " + problem;
            return 0;
        }
        hash = fnv1a(name.data(), name.size(), hash);
        if (!hashFile(assets.root() / file, hash)) {
            error = file + ": cannot be read";
            return 0;
        }
        // Names already in done are not queued again, so two templates that name each other do not
        // loop.
        std::set<std::string> inner;
        collectTemplates(*doc, inner);
        for (const std::string& n : inner)
            if (!done.count(n)) pending.insert(n);
    }
    return hash;
}
