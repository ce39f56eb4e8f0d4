#pragma once
// The loaded scene: its node tree, the registry of live components, and the moment
// dispatch the runtime drives. Game code uses the find operations; the runtime the rest.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneNode.h"
#include "platform/Services.h"

class Scene {
public:
    Scene(const Services& services, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const Services& services() const { return services_; }

    /// The invisible, always active parent of the top-level nodes.
    SceneNode& root() { return *root_; }
    const SceneNode& root() const { return *root_; }

    /// A new active node under `parent` (top level when null).
    SceneNode& createNode(std::string name, SceneNode* parent = nullptr);
    /// A node outside the tree: its components get no moments until `attach`.
    std::unique_ptr<SceneNode> createDetached(std::string name);
    /// Puts a detached subtree into the tree; components below get onCreate/onEnable now.
    SceneNode& attach(std::unique_ptr<SceneNode> node, SceneNode* parent = nullptr);
    /// Attaches several subtrees at once: all are in the tree before the first onCreate.
    void attachAll(std::vector<std::unique_ptr<SceneNode>> nodes, SceneNode* parent = nullptr);
    /// Instantiates the resource template `name` ("GameTerrain") under `parent`.
    SceneNode* instantiate(std::string_view name, SceneNode* parent = nullptr);

    /// First active node with this name, or the node at a path "A/B/C" from the top level.
    SceneNode* find(std::string_view nameOrPath) const;
    SceneNode* findWithTag(std::string_view tag) const;
    /// Every active node with this tag, in tree order. Allocates: not for per-step code.
    std::vector<SceneNode*> findAllWithTag(std::string_view tag) const;
    /// The first enabled component of kind T on an active node.
    template <class T> T* findFirstActive() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }

    // Trigger and contact moments, delivered by the physics world (and tests that stand in for it).
    void sendTriggerEnter(SceneNode& receiver, SceneNode& other);
    void sendTriggerLeave(SceneNode& receiver, SceneNode& other);
    void sendContactBegin(SceneNode& receiver, const Contact& contact);

    /// Observes dialogs turning on or off (the runner prints them).
    std::function<void(SceneNode&, bool active)> onDialogActiveChanged;

private:
    friend class SceneNode;
    friend class Component;
    friend class Runtime;  // drives the frame's moments
    void runFirstFrames();
    void runPhysicsStep();
    void runFrame();
    void runAfterFrame();
    void runGui();
    /// Removals requested during the frame take effect here.
    void endOfFrame();
    void componentCreated(Component& c) { components_.push_back(&c); }
    void requestRemoval(SceneNode& node) { removals_.push_back(&node); }
    template <class Fn> void forEachLive(Fn&& fn);

    const Services& services_;
    std::string name_;
    int buildIndex_;
    std::unique_ptr<SceneNode> root_;
    std::vector<Component*> components_;  ///< creation order, the order of every moment
    std::vector<SceneNode*> removals_;
};
