#pragma once
// Base of every behaviour attached to a scene node.
//
// The runtime calls the moments in this order each frame (see docs/ARCHITECTURE.md):
//   pending onCreate / onEnable, then onFirstFrame before a component's first onFrame;
//   zero or more physics steps: onPhysicsStep of every component, the physics world,
//     then onTriggerEnter / onTriggerLeave / onContactBegin;
//   onFrame; due delayed calls; onAfterFrame; onGui; end of frame (removals, scene switch).
// Only components that are enabled on an active node receive moments (delayed calls still
// run on a disabled component, as they die only with it).

#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Services.h"
#include "platform/TypeInfo.h"

class SceneNode;
class Scene;

struct Contact {
    SceneNode* other = nullptr;  ///< the node that was hit
    float relativeSpeed = 0;     ///< m/s along the contact normal
};

class Component : public Tracked {
public:
    ~Component() override = default;
    virtual const TypeInfo& typeInfo() const = 0;

    SceneNode& node() const { return *node_; }
    Scene& scene() const;
    const Services& services() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on a node that is active in the tree.
    bool isActiveAndEnabled() const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(SceneNode& /*other*/) {}
    virtual void onTriggerLeave(SceneNode& /*other*/) {}
    virtual void onContactBegin(const Contact& /*contact*/) {}
    virtual void onGui() {}
    virtual void onDestroy() {}

    /// Calls one of this component's operations by name after `delay` s of scaled time.
    void invoke(std::string_view operation, float delay);
    /// Calls it after `delay` s and then every `interval` s of scaled time.
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke(std::string_view operation);
    /// Runs one of this component's operations now; false if it has no such operation.
    bool call(std::string_view operation, const OperationArg& arg = {});

protected:
    /// Reports a missing reference once per field: "Type on 'node': field 'name' is missing".
    /// Returns `ref` so the caller can stop: `if (!present(x, "x")) return;`
    template <class P> P* present(P* ref, std::string_view field) const {
        if (!ref) reportMissing(field);
        return ref;
    }
    template <class P> P* present(const Handle<P>& ref, std::string_view field) const {
        return present(ref.get(), field);
    }
    void reportMissing(std::string_view field) const;

private:
    friend class SceneNode;
    friend class Scene;
    SceneNode* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  ///< onEnable delivered and onDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    mutable std::vector<std::string> reportedMissing_;  ///< grows only when something is missing
};
