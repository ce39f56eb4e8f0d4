/*
 * Turns a target, component name, operation name and argument into a method call through
 * reflection. Checking and running share one resolve step, which yields either everything the call
 * needs or a problem text, where an empty text means success. Nothing is kept between calls, so a
 * target destroyed since the check is reported instead of used.
 */
#include "platform/UiCall.h"

#include "engine/core/FieldCodecs.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

// A call's argument as the scene file writes it: null, an integer, a number or true/false.
template <> bool readCustomField<OperationArg>(const void* json, void* value, FieldReader& r) {
    const Json& j = *static_cast<const Json*>(json);
    OperationArg& out = *static_cast<OperationArg*>(value);
    if (j.is_null()) {
        out = std::monostate{};
    } else if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer() || j.is_number_unsigned()) {
        int v = 0;
        if (!readJson(j, v, r)) return false;
        out = v;
    } else if (j.is_number()) {
        // Whole numbers were taken by the branch above, so 3 is stored as an int and 3.0 as a
        // float.
        float v = 0;
        if (!readJson(j, v, r)) return false;
        out = v;
    } else {
        return r.fail("null, an integer, a number or true/false");
    }
    return true;
}

void UiCall::reflect(RecordBuilder<UiCall>& b) {
    b.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("operation", &UiCall::operation)
        .field("argument", &UiCall::argument);
}

namespace {
struct Resolved {
    Component* component = nullptr;
    const OperationInfo* op = nullptr;
    OperationArg arg;
    std::string problem;
};

// Stops at the first step that fails. The component may be set while the operation is null, so
// callers must test the problem text before using either.
Resolved resolve(const UiCall& call) {
    Resolved r;
    if (!call.bound()) {
        r.problem = "no operation bound";
        return r;
    }
    SceneNode* target = call.target.get();
    if (!target || target->isDestroyed()) {
        r.problem = "target of '" + call.operation + "' is missing";
        return r;
    }
    // The first component whose type name matches wins; a second of the same type on this node is
    // not reached.
    for (auto& c : target->components())
        if (c->typeInfo().name == call.component) {
            r.component = c.get();
            break;
        }
    if (!r.component) {
        r.problem = "no component '" + call.component + "' on '" + target->path() + "'";
        return r;
    }
    r.op = r.component->typeInfo().findOperation(call.operation);
    if (!r.op) {
        r.problem = "'" + call.component + "' has no operation '" + call.operation + "'";
    } else if (!convertArg(call.argument, r.op->arg, r.arg)) {
        r.problem = "'" + call.component + "." + call.operation + "' cannot take that argument";
    }
    return r;
}
}  // namespace

std::string UiCall::check() const { return resolve(*this).problem; }

std::string UiCall::run() const {
    Resolved r = resolve(*this);
    // An empty problem guarantees that both pointers are set and the argument has been converted
    // to what the operation takes.
    if (r.problem.empty()) r.op->call(*r.component, r.arg);
    return r.problem;
}
