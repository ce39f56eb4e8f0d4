/*
 * Owns the node tree and keeps a flat list of components, through which it delivers the per-frame
 * calls. New nodes are linked to a parent first and activated after. runFirstFrames marks a
 * component as started, and the other per-frame calls skip it until then. Removals wait in a queue
 * for endOfFrame, which frees the nodes there and not in the middle of a pass.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/ResourceLibrary.h"

Scene::Scene(const Services& services, std::string name, int buildIndex)
    : services_(services), name_(std::move(name)), buildIndex_(buildIndex) {
    root_ = std::make_unique<SceneNode>(*this, "");
    // The root has no parent to inherit from, so its flag is set directly; nodes attached below it
    // take their active state from this one.
    root_->activeInHierarchy_ = true;
    components_.reserve(256);
    removals_.reserve(16);
}

Scene::~Scene() {
    // Components see onDisable/onDestroy while the tree is still whole.
    for (Component* c : components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    // A second pass, so the onDisable calls are finished before the first onDestroy.
    for (Component* c : components_) c->onDestroy();
    // The list holds plain pointers to components the nodes own, so it is emptied before the tree
    // is freed.
    components_.clear();
    root_.reset();
}

SceneNode& Scene::createNode(std::string name, SceneNode* parent) {
    return attach(createDetached(std::move(name)), parent);
}

std::unique_ptr<SceneNode> Scene::createDetached(std::string name) {
    return std::make_unique<SceneNode>(*this, std::move(name));
}

SceneNode& Scene::attach(std::unique_ptr<SceneNode> node, SceneNode* parent) {
    if (!parent) parent = root_.get();
    SceneNode& n = *node;
    n.parent_ = parent;
    parent->children_.push_back(std::move(node));
    // Linked first, so activation callbacks can already reach the parent and siblings.
    n.refreshActive(parent->activeInHierarchy_);
    return n;
}

void Scene::attachAll(std::vector<std::unique_ptr<SceneNode>> nodes, SceneNode* parent) {
    if (!parent) parent = root_.get();
    std::vector<SceneNode*> added;
    for (auto& n : nodes) {
        n->parent_ = parent;
        added.push_back(n.get());
        parent->children_.push_back(std::move(n));
    }
    for (SceneNode* n : added) n->updateActiveFlags(parent->activeInHierarchy_);
    // Callbacks start once the whole batch is linked and flagged, so the first node's code can
    // already find the last one.
    for (SceneNode* n : added) n->deliverActivation();
}

SceneNode* Scene::instantiate(std::string_view name, SceneNode* parent) {
    if (!services_.resources) {
        logError("no resource library to instantiate '", name, "'");
        return nullptr;
    }
    return services_.resources->instantiate(*this, name, parent);
}

namespace {
// Depth-first from the top: a match deep under the first child wins over a later direct child. An
// inactive node hides its whole subtree.
SceneNode* findActiveByName(const SceneNode& node, std::string_view name) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        SceneNode* c = node.child(i);
        if (!c->activeInHierarchy() || c->isDestroyed()) continue;
        if (c->name() == name) return c;
        if (SceneNode* hit = findActiveByName(*c, name)) return hit;
    }
    return nullptr;
}

SceneNode* findActiveByTag(const SceneNode& node, std::string_view tag) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        SceneNode* c = node.child(i);
        if (!c->activeInHierarchy() || c->isDestroyed()) continue;
        if (c->tag() == tag) return c;
        if (SceneNode* hit = findActiveByTag(*c, tag)) return hit;
    }
    return nullptr;
}

void collectByTag(const SceneNode& node, std::string_view tag, std::vector<SceneNode*>& out) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        SceneNode* c = node.child(i);
        if (!c->activeInHierarchy() || c->isDestroyed()) continue;
        if (c->tag() == tag) out.push_back(c);
        // Goes on below a match, so tagged nodes inside tagged nodes are collected too, parents
        // first.
        collectByTag(*c, tag, out);
    }
}
}  // namespace

SceneNode* Scene::find(std::string_view nameOrPath) const {
    // A plain name is searched at every depth; a slash makes it a path from the root, with or
    // without a leading slash.
    if (nameOrPath.find('/') == std::string_view::npos) return findActiveByName(*root_, nameOrPath);
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    SceneNode* n = root_->findChild(nameOrPath);
    return n && n->activeInHierarchy() ? n : nullptr;
}

SceneNode* Scene::findWithTag(std::string_view tag) const { return findActiveByTag(*root_, tag); }

std::vector<SceneNode*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneNode*> out;
    collectByTag(*root_, tag, out);
    return out;
}

template <class Fn> void Scene::forEachLive(Fn&& fn) {
    // Index loop: a moment may create components, which join at the end.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Removal takes a component out of this list before it is freed.
        if (!OFFROAD_ASSERT(c && c->node_ && &c->node_->scene() == this)) continue;
        // A component created during this pass is skipped here until runFirstFrames has started
        // it.
        if (c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void Scene::runFirstFrames() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, so that onFirstFrame is not repeated by a later pass. A
            // component that is inactive now stays unmarked and gets its call in the first pass
            // that finds it active.
            c->started_ = true;
            c->onFirstFrame();
        }
    }
}

void Scene::runPhysicsStep() { forEachLive([](Component& c) { c.onPhysicsStep(); }); }
void Scene::runFrame() { forEachLive([](Component& c) { c.onFrame(); }); }
void Scene::runAfterFrame() { forEachLive([](Component& c) { c.onAfterFrame(); }); }
void Scene::runGui() { forEachLive([](Component& c) { c.onGui(); }); }

void Scene::sendTriggerEnter(SceneNode& receiver, SceneNode& other) {
    // Indexed, with the size read each turn, so a handler may add components to the receiver.
    for (size_t i = 0; i < receiver.components_.size(); ++i)
        if (Component* c = receiver.components_[i].get(); c->isActiveAndEnabled()) c->onTriggerEnter(other);
}

void Scene::sendTriggerLeave(SceneNode& receiver, SceneNode& other) {
    for (size_t i = 0; i < receiver.components_.size(); ++i)
        if (Component* c = receiver.components_[i].get(); c->isActiveAndEnabled()) c->onTriggerLeave(other);
}

void Scene::sendContactBegin(SceneNode& receiver, const Contact& contact) {
    for (size_t i = 0; i < receiver.components_.size(); ++i)
        if (Component* c = receiver.components_[i].get(); c->isActiveAndEnabled()) c->onContactBegin(contact);
}

void Scene::endOfFrame() {
    if (removals_.empty()) return;
    // Removals may request more removals (onDestroy): take them in rounds.
    while (!removals_.empty()) {
        std::vector<SceneNode*> batch;
        // New requests land in the emptied queue, not in the batch being walked, and are taken in
        // the next round.
        batch.swap(removals_);
        for (SceneNode* n : batch) {
            SceneNode* parent = n->parent_;
            if (!parent) continue;
            auto& siblings = parent->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [n](auto& c) { return c.get() == n; });
            if (it == siblings.end()) continue;  // already gone with an ancestor
            // doomed keeps the subtree alive through onDisable and onDestroy; it is freed at the
            // end of this turn, after the component list has been purged.
            std::unique_ptr<SceneNode> doomed = std::move(*it);
            siblings.erase(it);
            doomed->activeSelf_ = false;
            doomed->refreshActive(false);  // onDisable below
            // onDestroy for every created component in the subtree, then drop them from the list.
            std::vector<SceneNode*> stack{doomed.get()};
            while (!stack.empty()) {
                SceneNode* s = stack.back();
                stack.pop_back();
                // A node's own components get onDestroy before those of its children.
                for (auto& c : s->components_)
                    if (c->created_) c->onDestroy();
                for (auto& ch : s->children_) stack.push_back(ch.get());
            }
            components_.erase(std::remove_if(components_.begin(), components_.end(),
                                             [](Component* c) { return c->destroyed_; }),
                              components_.end());
        }
    }
}
