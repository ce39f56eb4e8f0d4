/*
 * Reads the touching pairs from Bullet, compares them with those of the previous call and queues
 * events for the nodes on both sides. collect fills current_, merges it with previous_ and swaps
 * the two; dispatch sends the queue afterwards, when the manifolds are no longer being read and
 * callbacks may change the scene. The pairs hold plain pointers to collider records, so forget
 * must run before a record goes away, whereas queued events hold checked handles.
 */
#include "engine/physics/ContactEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsRecords.h"
#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"

namespace {
constexpr float kTriggerDepth = 0.0f;  ///< m: a volume is entered once the shapes overlap
constexpr size_t kReservedPairs = 256;

uint64_t keyOf(uint32_t a, uint32_t b) {
    // Sorting the ids makes the key independent of the order in which Bullet names the two: (7, 3)
    // and (3, 7) give the same key.
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

btVector3 velocityAt(const BodyRecord* body, const btVector3& point) {
    if (!body) return btVector3(0, 0, 0);
    // Velocity of the centre of mass plus the part due to spin at this point. It uses the
    // velocities stored in the record, because after a step Bullet's own already include the
    // response to the hit. Without a body the object counts as standing still.
    return body->stepVelocity + body->stepAngularVelocity.cross(point - body->rigid->getCenterOfMassPosition());
}

SceneNode& bodyOrColliderNode(const ColliderRecord& c) {
    return c.owner ? c.owner->component->node() : c.component->node();
}
}  // namespace

ContactEvents::ContactEvents() {
    previous_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    // One pair can give four events: two sides, each with a collider node and a separate body
    // node.
    events_.reserve(4 * kReservedPairs);
}

void ContactEvents::collect(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold while only the bounding boxes overlap, so one without points
        // is no touch.
        if (points == 0) continue;
        auto* tag0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        auto* tag1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (!tag0 || !tag1) continue;
        bool trigger = (tag0->collider && tag0->collider->isTrigger()) || (tag1->collider && tag1->collider->isTrigger());
        if (trigger) {
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // Bullet also keeps points with a small gap between the shapes; those have a
                // positive distance and do not count as entering.
                if (pt.getDistance() > kTriggerDepth) continue;
                ColliderRecord* a = colliderOfObject(m->getBody0(), pt.m_index0);
                ColliderRecord* b = colliderOfObject(m->getBody1(), pt.m_index1);
                if (!a || !b) continue;
                uint64_t key = keyOf(a->id, b->id);
                // Cheaply skips a run of points from the same pair. Repeats that are not adjacent
                // are removed after the sort.
                if (!current_.empty() && current_.back().key == key) continue;
                current_.push_back({key, a, b, 0.0f, true});
            }
            continue;
        }
        // One point is enough, since a contact is keyed by the two objects and not by their
        // colliders. The first point also supplies the colliders and the speed.
        const btManifoldPoint& pt = m->getContactPoint(0);
        ColliderRecord* a = colliderOfObject(m->getBody0(), pt.m_index0);
        ColliderRecord* b = colliderOfObject(m->getBody1(), pt.m_index1);
        if (!a || !b) continue;
        // Only the part along the normal counts: a relative velocity of (3, -4, 0) against the
        // normal (0, 1, 0) gives 4, and sliding alone gives 0.
        btVector3 rel = velocityAt(tag0->body, pt.getPositionWorldOnA()) - velocityAt(tag1->body, pt.getPositionWorldOnB());
        current_.push_back({keyOf(tag0->id, tag1->id), a, b, std::fabs(rel.dot(pt.m_normalWorldOnB)), false});
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Keys must be unique as well as sorted, or the merge below would pair one old entry with the
    // first repeat and report the second as new.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());

    // Both lists are sorted: one merge pass finds what began and what ended.
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            // Only triggers report an end; a contact that vanishes is dropped without an event.
            if (previous_[i].trigger) queue(Kind::Leave, previous_[i]);
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            queue(current_[j].trigger ? Kind::Enter : Kind::Contact, current_[j]);
            ++j;
        } else {
            // The key is in both lists, so the pair is still touching and nothing is sent.
            ++i;
            ++j;
        }
    }
    // Swapping keeps the memory of both lists for reuse; the old content in current_ is cleared by
    // the next collect.
    previous_.swap(current_);
}

void ContactEvents::queue(Kind kind, const Pair& p) {
    queueSide(kind, *p.a, *p.b, p.relativeSpeed);
    queueSide(kind, *p.b, *p.a, p.relativeSpeed);
}

void ContactEvents::queueSide(Kind kind, const ColliderRecord& self, const ColliderRecord& other, float speed) {
    // A trigger names the other collider's node; a contact names the other body's node.
    SceneNode& otherNode = kind == Kind::Contact ? bodyOrColliderNode(other) : other.component->node();
    SceneNode& colliderNode = self.component->node();
    push(kind, colliderNode, otherNode, speed);
    // The body's node is told too, unless it also holds the collider, where a second event would
    // reach the same node.
    if (self.owner && &self.owner->component->node() != &colliderNode)
        push(kind, self.owner->component->node(), otherNode, speed);
}

void ContactEvents::push(Kind kind, SceneNode& receiver, SceneNode& other, float speed) {
    events_.push_back({kind, Handle<SceneNode>(&receiver), Handle<SceneNode>(&other), speed});
}

void ContactEvents::dispatch(Scene& scene) {
    // Index loop and checked handles: a callback may deactivate or remove nodes.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A handle yields null once its node is gone, and the event is dropped if either node is
        // missing.
        const Event& e = events_[i];
        SceneNode* receiver = e.receiver.get();
        SceneNode* other = e.other.get();
        if (!receiver || !other) continue;
        switch (e.kind) {
            case Kind::Enter: scene.sendTriggerEnter(*receiver, *other); break;
            case Kind::Leave: scene.sendTriggerLeave(*receiver, *other); break;
            case Kind::Contact: scene.sendContactBegin(*receiver, Contact{other, e.relativeSpeed}); break;
        }
    }
    events_.clear();
}

void ContactEvents::forget(const ColliderRecord* collider) {
    // current_ needs no cleaning, because collect clears it before reading it. Events already
    // queued stay and are checked in dispatch.
    std::erase_if(previous_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}
