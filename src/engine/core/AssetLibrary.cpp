/*
 * Turns scene and template names into parsed JSON from the data folder and has `SceneBuilder`
 * build nodes from it. `loadIndex()` has to run first for scenes, since they are found through its
 * list, while templates are looked up directly by file name. Both are read through `readAsset()`,
 * which checks where the path really leads before parsing. Parsed templates stay in `templates_`
 * and serve later builds; a scene file is parsed anew for each build.
 */
#include "engine/core/AssetLibrary.h"

#include <algorithm>

#include "engine/core/SceneBuilder.h"
#include "platform/Log.h"
#include "platform/Scene.h"

AssetLibrary::AssetLibrary(std::filesystem::path root) : root_(std::move(root)) {}

// Separators and colons fail the character test, so a name can't hold a folder or a drive. Two
// dots in a row are refused anywhere, even in "a..b", and a leading dot or space is refused as
// well.
bool AssetLibrary::isSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos) return false;
    if (name.front() == ' ' || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool AssetLibrary::insideAssets(const std::filesystem::path& file) const {
    // A link may point anywhere; only what it resolves to inside the folder is read.
    std::error_code error;
    // Resolves links in the part of the path that exists and accepts a missing rest, so a missing
    // file gets past this step and fails later, when it is read.
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(root_, error);
    if (error) return false;
    // Compares whole path components, not characters: with the root /game/assets,
    // /game/assets/scenes/a.json matches to the root's end, while /game/assets2/a.json stops at
    // "assets2" and is refused.
    const auto [end, rest] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return end == root.end();
}

bool AssetLibrary::readAsset(const std::filesystem::path& relative, const std::string& shown, nlohmann::json& doc,
                             std::string& error) const {
    const std::filesystem::path file = root_ / relative;
    if (!insideAssets(file)) {
        error = shown + ": expected a file inside the assets folder (it links outside)";
        return false;
    }
    return parseJsonFile(file, shown, doc, error);
}

std::string AssetLibrary::loadIndex() {
    const std::string shown = "scenes/index.json";
    nlohmann::json doc;
    std::string error;
    if (!readAsset("scenes/index.json", shown, doc, error)) return error;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return shown + ": /scenes: expected an array of {\"name\", \"file\"}";
    // Emptied only once the document has the right shape, so an unreadable index leaves the former
    // list in place.
    scenes_.clear();
    const auto& list = doc["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        std::string at = shown + ": /scenes/" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            return at + ": expected {\"name\": string, \"file\": string}";
        std::string file = e["file"].get<std::string>();
        // At least six characters means something stands before ".json", and it keeps `size() - 5`
        // from wrapping below zero.
        if (!isSafeName(file) || file.size() < 6 || file.substr(file.size() - 5) != ".json")
            return at + "/file: expected a plain file name ending in .json inside scenes/";
        std::string name = e["name"].get<std::string>();
        // Searches the entries added so far, so a repeated name is caught at its second place. Two
        // names may share one file.
        if (sceneIndex(name) >= 0) return at + "/name: expected a scene name not listed before";
        scenes_.push_back({name, file});
    }
    return {};
}

int AssetLibrary::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `scenes_` and holds only until the index is loaded again.
const std::string* AssetLibrary::sceneName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<size_t>(index)].name;
}

std::filesystem::path AssetLibrary::scenePath(std::string_view name) const {
    int index = sceneIndex(name);
    if (index < 0) return {};
    return root_ / "scenes" / scenes_[static_cast<size_t>(index)].file;
}

// `error` is a phrase to follow "expected", not a whole sentence. `file` is set on failure too,
// because callers put it in front of the message.
const nlohmann::json* AssetLibrary::findTemplate(const std::string& name, std::string& file, std::string& error) {
    file = "prefabs/";
    if (!isSafeName(name)) {
        error = "a template name of letters, digits, spaces, '_', '-' (\"" + name + "\")";
        return nullptr;
    }
    file += name + ".json";
    // A cached template is not read again, so later edits to its file go unnoticed by this
    // library. Failures are not cached; the next call tries the file again.
    if (auto it = templates_.find(name); it != templates_.end()) return &it->second;
    nlohmann::json doc;
    std::string parseError;
    std::filesystem::path path = root_ / "prefabs" / (name + ".json");
    if (!std::filesystem::exists(path)) {
        error = "a template that exists (no " + file + ")";
        return nullptr;
    }
    if (!readAsset(std::filesystem::path("prefabs") / (name + ".json"), file, doc, parseError)) {
        error = "a valid template (" + parseError + ")";
        return nullptr;
    }
    // Map entries keep their address as others are added, so a pointer given out stays valid while
    // nested templates load during a build.
    return &templates_.emplace(name, std::move(doc)).first->second;
}

namespace {
// Holds the library by reference, so the library must outlive the builder that gets this.
// Templates asked for by a builder share the same cache and name check.
SceneBuilder::TemplateSource templateSource(AssetLibrary& lib) {
    return [&lib](const std::string& name, std::string& file, std::string& error) {
        return lib.findTemplate(name, file, error);
    };
}
}  // namespace

std::string AssetLibrary::buildScene(Scene& scene, std::string_view name) {
    int index = sceneIndex(name);
    if (index < 0) return "scenes/index.json: expected a scene named \"" + std::string(name) + "\"";
    const SceneEntry& entry = scenes_[static_cast<size_t>(index)];
    std::string shown = "scenes/" + entry.file, error;
    nlohmann::json doc;
    if (!readAsset(std::filesystem::path("scenes") / entry.file, shown, doc, error)) return error;
    SceneBuilder builder(scene, templateSource(*this));
    return builder.buildScene(doc, shown);
}

// Reports failures to the log and returns nullptr, where `buildScene()` hands its error text back
// to the caller.
SceneNode* AssetLibrary::instantiate(Scene& scene, std::string_view name, SceneNode* parent) {
    std::string file, error;
    const nlohmann::json* doc = findTemplate(std::string(name), file, error);
    if (!doc) {
        logError(file, ": expected ", error);
        return nullptr;
    }
    SceneBuilder builder(scene, templateSource(*this));
    SceneNode* out = nullptr;
    error = builder.buildTemplate(*doc, file, parent, &out);
    if (!error.empty()) {
        logError(error);
        return nullptr;
    }
    return out;
}
