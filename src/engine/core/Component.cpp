/*
 * Gives components their enable callbacks, operations called by name, and timed calls through the
 * scheduler. enabledCalled_ remembers which callback ran last, so onEnable and onDisable alternate
 * here. Services are reached through the node's scene, so a component needs its node before it can
 * use them.
 */
#include "platform/Component.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "engine/core/Scheduler.h"

Scene& Component::scene() const { return node_->scene(); }

const Services& Component::services() const { return node_->scene().services(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive node, or before creation, only the flag changes and no callback runs.
    if (!node_ || !node_->activeInHierarchy() || !created_) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so a setEnabled made inside onEnable finds the state up to
        // date.
        enabledCalled_ = true;
        onEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

bool Component::call(std::string_view operation, const OperationArg& arg) {
    const OperationInfo* op = typeInfo().findOperation(operation);
    // An unknown operation returns false silently; an unsuitable argument also logs a warning.
    if (!op) return false;
    OperationArg converted;
    if (!convertArg(arg, op->arg, converted)) {
        logWarning(typeInfo().name, " on '", node_->name(), "': operation '", operation,
                   "' cannot take that argument");
        return false;
    }
    op->call(*this, converted);
    return true;
}

void Component::invoke(std::string_view operation, float delay) {
    services().scheduler->schedule(*this, operation, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    services().scheduler->schedule(*this, operation, delay, interval);
}

void Component::cancelInvoke(std::string_view operation) { services().scheduler->cancel(*this, operation); }

void Component::reportMissing(std::string_view field) const {
    // Each component warns once per field, so a check repeated every frame does not flood the log.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), field) != reportedMissing_.end()) return;
    reportedMissing_.emplace_back(field);
    logWarning(typeInfo().name, " on '", node_ ? node_->name() : std::string("?"), "': field '", field,
               "' is missing");
}
