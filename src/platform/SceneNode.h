#pragma once
// A node of the scene tree. Nodes own their children and components; the scene owns the
// top-level nodes. Removal (`destroy`) takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class Scene;

class SceneNode : public Tracked {
public:
    SceneNode(Scene& scene, std::string name);
    ~SceneNode() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// Remembers the scene or template file the node was read from ("prefabs/Terrain_L2.json").
    void setSourceFile(std::shared_ptr<const std::string> file) { sourceFile_ = std::move(file); }
    /// "FILE: PATH", or the path alone for a node made in code: where a message about its data points.
    std::string sourceAndPath() const;
    /// Reported by the headless runner when it turns on or off (dialogs, panels).
    bool isDialog() const { return dialog_; }
    void setDialog(bool dialog) { dialog_ = dialog; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Turns the node on or off; components below get onEnable/onDisable at once.
    void setActive(bool active);

    SceneNode* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneNode* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    /// Child by a relative path ("Body/Wheel FL"); "..", "." allowed. Inactive nodes too.
    SceneNode* findChild(std::string_view path) const;
    /// Moves this node under `newParent` (nullptr: top level), keeping its world pose.
    void setParent(SceneNode* newParent, bool keepWorldPose = true);
    /// Path from the scene root, "/A/B/C", for messages.
    std::string path() const;
    Scene& scene() const { return *scene_; }

    // Transform. Local values are relative to the parent; world values are computed on demand.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    /// A world direction in this node's frame (rotation only, no scale).
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    // Components.
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// First component of kind T on this node, enabled or not.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> T* getComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Runs the named operation on every component of this node that has it; returns how many.
    int sendMessage(std::string_view operation, const OperationArg& arg = {});

    /// Removes the node and its subtree at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

private:
    friend class Scene;
    void refreshActive(bool parentActive);
    void updateActiveFlags(bool parentActive);
    void deliverActivation();
    void markDestroyed();

    Scene* scene_;
    std::string name_, tag_;
    std::shared_ptr<const std::string> sourceFile_;  ///< shared by every node of one file
    bool activeSelf_ = true, activeInHierarchy_ = false, dialog_ = false, destroyed_ = false;
    bool reportedActive_ = false;  ///< dialog state last told to the observer
    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
};

template <class T> T* SceneNode::getComponentInChildren() const {
    if (activeInHierarchy_)
        if (T* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}
