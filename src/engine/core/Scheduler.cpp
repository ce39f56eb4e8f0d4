#include "engine/core/Scheduler.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneNode.h"

void Scheduler::schedule(Component& target, std::string_view operation, float delay, float interval) {
    const OperationInfo* op = target.typeInfo().findOperation(operation);
    if (!op) {
        logWarning(target.typeInfo().name, " on '", target.node().name(), "': no operation '", operation,
                   "' to call later");
        return;
    }
    if (op->arg != ArgKind::None) {
        logWarning(target.typeInfo().name, ": operation '", operation, "' needs an argument, cannot be delayed");
        return;
    }
    // A repeat interval of 0 would call every frame forever; treat it as one call.
    calls_.push_back({&target, op, now_ + std::max(0.0f, delay), interval > 0 ? interval : -1.0f, false});
}

void Scheduler::cancel(Component& target, std::string_view operation) {
    for (auto& c : calls_)
        if (c.target.get() == &target && (operation.empty() || c.op->name == operation)) c.cancelled = true;
}

void Scheduler::runDue(double now) {
    now_ = now;
    // Each pass takes the earliest due call; calls scheduled meanwhile join the next passes
    // only if they are already due, so a zero-delay chain cannot spin within one frame forever.
    for (size_t guard = 0; guard < 10000; ++guard) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.cancelled || c.due > now) continue;
            if (best == calls_.size() || c.due < calls_[best].due) best = i;
        }
        if (best == calls_.size()) break;
        Call& c = calls_[best];
        Component* target = c.target.get();
        if (!target || target->node().isDestroyed()) {
            c.cancelled = true;
            continue;
        }
        const OperationInfo* op = c.op;
        if (c.interval > 0) {
            c.due += c.interval;
        } else {
            c.cancelled = true;
        }
        op->call(*target, OperationArg{});
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || !c.target; }),
                 calls_.end());
}

size_t Scheduler::pending() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) {
        return !c.cancelled && c.target;
    }));
}
