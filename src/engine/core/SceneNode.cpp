/*
 * Implements a tree node whose pose is stored relative to its parent; world values are computed on
 * request by walking up the parents. Activation runs in two passes, first the flags of a subtree
 * and then the moments of its components, and both setActive and setParent go through it.
 * Destruction first marks a subtree, which hides it from lookups and messages, and then asks the
 * scene for removal.
 */
#include "platform/SceneNode.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"

SceneNode::SceneNode(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneNode::~SceneNode() = default;

void SceneNode::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (parent_) refreshActive(parent_->activeInHierarchy_);
}

void SceneNode::refreshActive(bool parentActive) {
    // Flags first for the whole subtree, so that every node is findable from any onCreate.
    updateActiveFlags(parentActive);
    deliverActivation();
}

// A child keeps its activeSelf_ when a parent goes inactive, so it returns to its earlier state
// together with the parent.
void SceneNode::updateActiveFlags(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive && !destroyed_;
    for (auto& c : children_) c->updateActiveFlags(activeInHierarchy_);
}

void SceneNode::deliverActivation() {
    // Delivers only what differs from each component's state, so it is safe to re-enter.
    // Index loops: a moment may add components or children to this node.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (activeInHierarchy_) {
            // Each flag is set before its call, so a moment that re-enters this method does not
            // trigger itself again.
            if (!c.created_) {
                c.created_ = true;
                scene_->componentCreated(c);
                c.onCreate();
            }
            // activeInHierarchy_ is tested again because onCreate may have switched the node off;
            // onEnable is then skipped.
            if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_) {
                c.enabledCalled_ = true;
                c.onEnable();
            }
        } else if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
    }
    if (dialog_ && reportedActive_ != activeInHierarchy_) {
        reportedActive_ = activeInHierarchy_;
        if (scene_->onDialogActiveChanged) scene_->onDialogActiveChanged(*this, reportedActive_);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->deliverActivation();
}

// Takes one segment at a time: "A/../B" enters A, comes back and enters B. An empty path gives the
// node itself, and going above the root gives null. Among children with equal names the first live
// one wins.
SceneNode* SceneNode::findChild(std::string_view path) const {
    const SceneNode* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const SceneNode* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyed_) { next = c.get(); break; }
        cur = next;
    }
    return const_cast<SceneNode*>(cur);
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorldPose) {
    if (!newParent) newParent = &scene_->root();
    if (newParent == parent_ || newParent == this) return;
    for (SceneNode* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before parent_ changes, since both are computed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    std::unique_ptr<SceneNode> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase, which would otherwise destroy this node.
        self = std::move(*it);
        siblings.erase(it);
    }
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (keepWorldPose) {
        // Converts through the new parent: world x 12 under an unrotated, unscaled parent at x 10
        // is stored as 2. World scale is not preserved.
        setPosition(worldPos);
        setRotation(worldRot);
    }
    refreshActive(newParent->activeInHierarchy_);
}

std::string SceneNode::sourceAndPath() const { return sourceFile_ ? *sourceFile_ + ": " + path() : path(); }

std::string SceneNode::path() const {
    if (!parent_) return "";
    return parent_->path() + "/" + name_;
}

Vec3 SceneNode::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void SceneNode::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat SceneNode::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// World rotation is parent times local, so the parent's inverse goes on the left; for a unit
// quaternion the conjugate is that inverse.
void SceneNode::setRotation(Quat world) {
    localRotation_ = (parent_ ? parent_->rotation().conjugate() * world : world).normalized();
}

Vec3 SceneNode::lossyScale() const {
    Vec3 s = parent_ ? parent_->lossyScale() : Vec3::one();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Vec3 SceneNode::transformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 p = localRotation_ * scaled + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse, outermost parent first. With position x 5 and scale 2, x 7
// becomes 2 and then 1. An axis scaled to nearly zero gives 0 and not infinity.
Vec3 SceneNode::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.conjugate() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void SceneNode::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Component& SceneNode::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.node_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        c.created_ = true;
        scene_->componentCreated(c);
        c.onCreate();
        // onCreate may have deactivated the node, or a nested activation may already have called
        // onEnable, so both are checked.
        if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_) {
            c.enabledCalled_ = true;
            c.onEnable();
        }
    }
    return c;
}

// Counts the components whose call returned true; children are not asked. A component added by a
// handler is visited too, as the size is read on each pass.
int SceneNode::sendMessage(std::string_view operation, const OperationArg& arg) {
    int delivered = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_ && components_[i]->call(operation, arg)) ++delivered;
    return delivered;
}

void SceneNode::destroy() {
    if (destroyed_) return;
    markDestroyed();
    scene_->requestRemoval(*this);
}

// Covers the whole subtree, so a later destroy on a descendant returns at once. Nothing is freed
// here.
void SceneNode::markDestroyed() {
    destroyed_ = true;
    for (auto& c : components_) c->destroyed_ = true;
    for (auto& ch : children_) ch->markDestroyed();
}
