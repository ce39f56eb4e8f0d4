#pragma once
// The game's data folder: the scene index, scene files and templates. File names come only
// from the index and from template names that are checked first, so no path leaves the folder.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ResourceLibrary.h"

class AssetLibrary : public ResourceLibrary {
public:
    explicit AssetLibrary(std::filesystem::path root);

    /// Reads scenes/index.json; empty string on success, else one line.
    std::string loadIndex();
    const std::filesystem::path& root() const { return root_; }

    int sceneIndex(std::string_view name) const;  ///< −1 when unknown
    const std::string* sceneName(int index) const;
    /// The file of the named scene, or an empty path when the index has no such scene.
    std::filesystem::path scenePath(std::string_view name) const;
    size_t sceneCount() const { return scenes_.size(); }

    /// Builds the named scene into `scene`; empty string on success, else one line.
    std::string buildScene(Scene& scene, std::string_view name);
    SceneNode* instantiate(Scene& scene, std::string_view name, SceneNode* parent) override;

    /// Parsed template by name, cached; nullptr with `error` set when missing or malformed.
    const nlohmann::json* findTemplate(const std::string& name, std::string& file, std::string& error);

    /// True for names that may become file names: letters, digits, space, '_', '-', '.'; no "..".
    static bool isSafeName(std::string_view name);

private:
    bool insideAssets(const std::filesystem::path& file) const;
    /// Parses a file of the folder; false with one line in `error`.
    bool readAsset(const std::filesystem::path& relative, const std::string& shown, nlohmann::json& doc,
                   std::string& error) const;

    struct SceneEntry {
        std::string name, file;
    };
    std::filesystem::path root_;
    std::vector<SceneEntry> scenes_;
    std::map<std::string, nlohmann::json, std::less<>> templates_;
};
