#pragma once
// Delayed calls: an operation of a component called by name after some scaled seconds,
// once or repeating. A call dies with its component; at time scale 0 nothing comes due.

#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

class Scheduler {
public:
    Scheduler() { calls_.reserve(64); }
    /// `interval` < 0 schedules one call; otherwise it repeats every `interval` s.
    void schedule(Component& target, std::string_view operation, float delay, float interval);
    void cancel(Component& target, std::string_view operation);
    /// Runs every call due at scaled time `now`, in due order.
    void runDue(double now);
    void clear() { calls_.clear(); }
    size_t pending() const;
    void setNow(double now) { now_ = now; }

private:
    struct Call {
        Handle<Component> target;
        const OperationInfo* op;
        double due;
        float interval;
        bool cancelled;
    };
    std::vector<Call> calls_;
    double now_ = 0;
};
