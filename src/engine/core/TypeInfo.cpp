/*
 * Finds operations, fields and component types by name and fits arguments to what an operation
 * takes. Operations and fields are searched one after another within their type, while the types
 * sit in one process-wide hash map built on first use. That map holds pointers, so a registered
 * TypeInfo must outlive every lookup of it. Access is not locked.
 */
#include "platform/TypeInfo.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {
// With `is_transparent` here and in std::equal_to<>, find takes a string_view without building a
// std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>>& registeredTypes() {
    static std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> types;
    return types;
}
}  // namespace

const OperationInfo* TypeInfo::findOperation(std::string_view op) const {
    for (auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

void TypeInfo::setOperation(OperationInfo op) {
    for (auto& o : operations)
        if (o.name == op.name) {
            // Overwritten in place: a pointer from findOperation to this entry stays valid and
            // sees the new operation.
            o = std::move(op);
            return;
        }
    operations.push_back(std::move(op));
}

const FieldTable::Field* FieldTable::find(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Only int to float converts: 3 fits Float, but 3.0 is refused for Int. None accepts and drops
// whatever came. On false `out` is untouched.
bool convertArg(const OperationArg& in, ArgKind kind, OperationArg& out) {
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
            return false;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) { out = *b; return true; }
            return false;
    }
    return false;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(const TypeInfo& info) { registeredTypes()[info.name] = &info; }

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = registeredTypes().find(name);
    return it == registeredTypes().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : registeredTypes()) out.push_back(k);
    // A hash map has no dependable order.
    std::sort(out.begin(), out.end());
    return out;
}
