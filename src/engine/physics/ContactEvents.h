#pragma once
// Trigger enter/leave and contact-begin events from Bullet's contact manifolds.
//
// After each step the touching pairs are read from the dispatcher, sorted by key and compared
// with the previous step's: new pairs begin (enter), vanished trigger pairs leave. Trigger pairs
// are kept per pair of colliders (every collider of a vehicle enters on its own), contacts per
// pair of objects (a body hitting an obstacle is one contact, whichever of its colliders touch).
// A collider or body that leaves the world takes its pairs with it silently: deactivated or
// removed nodes get no leave event and nothing keeps a pointer to them.

#include <cstdint>
#include <vector>

#include "platform/Handle.h"

class btDispatcher;
class Scene;
class SceneNode;
struct ColliderRecord;

class ContactEvents {
public:
    ContactEvents();
    /// Reads this step's touching pairs and queues the events.
    void collect(btDispatcher& dispatcher);
    /// Delivers the queued events (receivers that went away or turned off are skipped).
    void dispatch(Scene& scene);
    /// Drops every pair that involves the collider (it leaves the world).
    void forget(const ColliderRecord* collider);

private:
    enum class Kind : uint8_t { Enter, Leave, Contact };
    struct Pair {
        uint64_t key = 0;
        ColliderRecord* a = nullptr;  ///< the touching colliders
        ColliderRecord* b = nullptr;
        float relativeSpeed = 0;      ///< m/s along the normal, contacts only
        bool trigger = false;
    };
    struct Event {
        Kind kind;
        Handle<SceneNode> receiver, other;
        float relativeSpeed;
    };
    void queue(Kind kind, const Pair& p);
    void queueSide(Kind kind, const ColliderRecord& self, const ColliderRecord& other, float speed);
    void push(Kind kind, SceneNode& receiver, SceneNode& other, float speed);

    std::vector<Pair> previous_, current_;
    std::vector<Event> events_;
};
