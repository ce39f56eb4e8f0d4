#pragma once
// Builds scene-tree nodes from the JSON of a scene or template file.
//
// Everything is checked before a single node joins the scene: a malformed file, an unknown
// component or field, a wrong type, a non-finite number or a reference that does not resolve
// refuses the whole file with one line, "<file>: <JSON pointer>: expected <what>".

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Scene;
class SceneNode;

class SceneBuilder {
public:
    /// Gives the parsed JSON of a template by name, or an error line.
    using TemplateSource = std::function<const nlohmann::json*(const std::string& name, std::string& file,
                                                               std::string& error)>;

    SceneBuilder(Scene& scene, TemplateSource templates);
    ~SceneBuilder();

    /// Builds a scene file ({"nodes": [...]}) into the scene. Empty string on success.
    std::string buildScene(const nlohmann::json& doc, const std::string& file);
    /// Builds one node tree (a template file's root object) under `parent`.
    std::string buildTemplate(const nlohmann::json& doc, const std::string& file, SceneNode* parent,
                              SceneNode** out);

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
};

/// Parses a JSON file; on failure returns false with "<file>: expected valid JSON (...)".
bool parseJsonFile(const std::filesystem::path& path, const std::string& shownName, nlohmann::json& out,
                   std::string& error);
