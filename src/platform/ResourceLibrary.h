#pragma once
// Templates instantiated by name ("GameTerrain", a vehicle).

#include <string_view>

class Scene;
class SceneNode;

class ResourceLibrary {
public:
    virtual ~ResourceLibrary() = default;
    /// The new subtree's root, or nullptr (logged) when the template is missing or bad.
    virtual SceneNode* instantiate(Scene& scene, std::string_view name, SceneNode* parent) = 0;
};
