#pragma once
// Scene switching. A requested load happens at the end of the current frame.

#include <string>
#include <string_view>

class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual void loadScene(std::string_view name) = 0;
    virtual void loadScene(int buildIndex) = 0;
    virtual int currentSceneIndex() const = 0;
    virtual const std::string& currentSceneName() const = 0;
};
