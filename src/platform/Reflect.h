#pragma once
// Registration side of reflection: include only from sources that define `reflect`.
//
//   void GameplayScript::reflect(TypeBuilder<GameplayScript>& t) {
//       t.field("timeText", &GameplayScript::timeText)
//        .operation("ShowGameOver", &GameplayScript::ShowGameOver);
//   }
//   OFFROAD_REFLECT(GameplayScript)
//
// Field readers check types strictly: a float field takes a finite number, an int field an
// integer, a reference a node path ("/Top/Child" from the scene root, "Child/Grandchild" or
// "../Sibling" from the component's node). Records (plain structs with a static `reflect`)
// read from JSON objects, lists from arrays.

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneNode.h"
#include "platform/TypeInfo.h"

using Json = nlohmann::json;

/// Load-time context of one field: reports the first error and defers references until the
/// whole file's nodes exist.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Records "expected <what>" at the current JSON path; returns false for convenience.
    virtual bool fail(std::string_view expected) = 0;
    virtual void pushPath(std::string_view segment) = 0;
    virtual void popPath() = 0;
    /// Resolves `path` once all nodes exist; `assign` returns false when the node does not fit,
    /// and the file is then refused with "expected <expected>".
    virtual void deferNode(std::string path, std::string expected,
                           std::function<bool(SceneNode&)> assign) = 0;
};

template <class T, class Enable = void> struct JsonCodec;

template <class T> concept ReflectedRecord = requires(RecordBuilder<T>& b) { T::reflect(b); };

template <> struct JsonCodec<bool> {
    static bool read(const Json& j, bool& out, FieldReader& r) {
        if (!j.is_boolean()) return r.fail("true or false");
        out = j.get<bool>();
        return true;
    }
};

template <> struct JsonCodec<int> {
    static bool read(const Json& j, int& out, FieldReader& r) {
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return r.fail("a 32-bit integer");
            out = static_cast<int>(v);
            return true;
        }
        if (j.is_number_unsigned() && j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())) {
            out = static_cast<int>(j.get<uint64_t>());
            return true;
        }
        return r.fail("an integer");
    }
};

template <class F> struct JsonCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool read(const Json& j, F& out, FieldReader& r) {
        if (!j.is_number()) return r.fail("a number");
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            return r.fail("a finite number");
        out = static_cast<F>(v);
        return true;
    }
};

template <> struct JsonCodec<std::string> {
    static bool read(const Json& j, std::string& out, FieldReader& r) {
        if (!j.is_string()) return r.fail("a string");
        out = j.get<std::string>();
        return true;
    }
};

/// Reads a fixed number of floats from an array.
template <size_t N> bool readFloats(const Json& j, float (&out)[N], FieldReader& r, const char* what) {
    if (!j.is_array() || j.size() != N) return r.fail(what);
    for (size_t i = 0; i < N; ++i) {
        r.pushPath(std::to_string(i));
        bool ok = JsonCodec<float>::read(j[i], out[i], r);
        r.popPath();
        if (!ok) return false;
    }
    return true;
}

template <> struct JsonCodec<Vec2> {
    static bool read(const Json& j, Vec2& out, FieldReader& r) {
        float v[2];
        if (!readFloats(j, v, r, "[x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <> struct JsonCodec<Vec3> {
    static bool read(const Json& j, Vec3& out, FieldReader& r) {
        float v[3];
        if (!readFloats(j, v, r, "[x, y, z]")) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <> struct JsonCodec<Color> {
    static bool read(const Json& j, Color& out, FieldReader& r) {
        if (j.is_array() && j.size() == 3) {
            float v[3];
            if (!readFloats(j, v, r, "[r, g, b] or [r, g, b, a]")) return false;
            out = {v[0], v[1], v[2], 1.0f};
            return true;
        }
        float v[4];
        if (!readFloats(j, v, r, "[r, g, b] or [r, g, b, a]")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

/// Rotations are written as Euler angles in degrees.
template <> struct JsonCodec<Quat> {
    static bool read(const Json& j, Quat& out, FieldReader& r) {
        Vec3 e;
        if (!JsonCodec<Vec3>::read(j, e, r)) return false;
        out = Quat::euler(e);
        return true;
    }
};

template <class E> struct JsonCodec<std::vector<E>> {
    static bool read(const Json& j, std::vector<E>& out, FieldReader& r) {
        if (!j.is_array()) return r.fail("an array");
        out.clear();
        out.resize(j.size());  // sized once: deferred references point into the elements
        for (size_t i = 0; i < j.size(); ++i) {
            r.pushPath(std::to_string(i));
            bool ok = JsonCodec<E>::read(j[i], out[i], r);
            r.popPath();
            if (!ok) return false;
        }
        return true;
    }
};

template <class E, size_t N> struct JsonCodec<std::array<E, N>> {
    static bool read(const Json& j, std::array<E, N>& out, FieldReader& r) {
        if (!j.is_array() || j.size() != N) return r.fail("an array of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) {
            r.pushPath(std::to_string(i));
            bool ok = JsonCodec<E>::read(j[i], out[i], r);
            r.popPath();
            if (!ok) return false;
        }
        return true;
    }
};

template <> struct JsonCodec<Handle<SceneNode>> {
    static bool read(const Json& j, Handle<SceneNode>& out, FieldReader& r) {
        if (j.is_null()) { out.reset(); return true; }
        if (!j.is_string()) return r.fail("a node path or null");
        auto* target = &out;
        r.deferNode(j.get<std::string>(), "a node path that resolves", [target](SceneNode& n) {
            *target = &n;
            return true;
        });
        return true;
    }
};

template <class C> struct JsonCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(const Json& j, Handle<C>& out, FieldReader& r) {
        if (j.is_null()) { out.reset(); return true; }
        if (!j.is_string()) return r.fail("a node path or null");
        auto* target = &out;
        r.deferNode(j.get<std::string>(), std::string("a node with a ") + C::kTypeName,
                    [target](SceneNode& n) {
                        C* c = n.getComponent<C>();
                        *target = c;
                        return c != nullptr;
                    });
        return true;
    }
};

/// Reads a JSON object into a field table; unknown keys are refused.
bool readObjectFields(const FieldTable& table, void* object, const Json& j, FieldReader& r,
                      std::string_view skipKey = {});

template <class R> const FieldTable& recordTable();

template <ReflectedRecord R> struct JsonCodec<R> {
    static bool read(const Json& j, R& out, FieldReader& r) {
        return readObjectFields(recordTable<R>(), &out, j, r);
    }
};

/// Enumerations read from their names: specialise `enumNames` for the type.
template <class E> struct EnumNames;  // static constexpr std::array<const char*, N> names;
template <class E> struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const Json& j, E& out, FieldReader& r) {
        const auto& names = EnumNames<E>::names;
        std::string expected = "one of";
        for (size_t i = 0; i < names.size(); ++i) {
            if (j.is_string() && j.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
            expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
        }
        return r.fail(expected);
    }
};

template <class M> FieldTable::Field makeField(const char* name, auto accessor) {
    return {name, [accessor](void* obj, const void* json, FieldReader& r) {
                return JsonCodec<M>::read(*static_cast<const Json*>(json), accessor(obj), r);
            }};
}

template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(FieldTable& table) : table_(table) {}
    template <class M> RecordBuilder& field(const char* name, M R::*member) {
        table_.fields.push_back(
            makeField<M>(name, [member](void* obj) -> M& { return static_cast<R*>(obj)->*member; }));
        return *this;
    }

private:
    FieldTable& table_;
};

template <class R> const FieldTable& recordTable() {
    static const FieldTable table = [] {
        FieldTable t;
        RecordBuilder<R> b(t);
        R::reflect(b);
        return t;
    }();
    return table;
}

template <class A> constexpr ArgKind argKindOf() {
    if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else static_assert(sizeof(A) == 0, "operations take a float, an int or a bool");
}

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M> TypeBuilder& field(const char* name, M T::*member) {
        info_.fields.fields.push_back(makeField<M>(name, [member](void* obj) -> M& {
            return static_cast<T*>(static_cast<Component*>(obj))->*member;
        }));
        return *this;
    }
    /// A static field set from scene files too (rare: shared flags).
    template <class M> TypeBuilder& staticField(const char* name, M* location) {
        info_.fields.fields.push_back(makeField<M>(name, [location](void*) -> M& { return *location; }));
        return *this;
    }
    template <class R> TypeBuilder& operation(const char* name, R (T::*fn)()) {
        info_.operations[name] = {name, ArgKind::None,
                                  [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class A> TypeBuilder& operation(const char* name, R (T::*fn)(A)) {
        info_.operations[name] = {name, argKindOf<A>(), [fn](Component& c, const OperationArg& a) {
                                      (static_cast<T&>(c).*fn)(std::get<A>(a));
                                  }};
        return *this;
    }
    /// Copies a base class's fields and operations.
    template <class B> TypeBuilder& base() {
        const TypeInfo& b = typeInfoOf<B>();
        for (auto& f : b.fields.fields) info_.fields.fields.push_back(f);
        for (auto& [k, v] : b.operations) info_.operations[k] = v;
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> const TypeInfo& typeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = T::kTypeName;
        if constexpr (!std::is_abstract_v<T>) i.create = [] { return std::make_unique<T>(); };
        TypeBuilder<T> b(i);
        T::reflect(b);
        return i;
    }();
    return info;
}

template <class T> void registerComponent() { ComponentRegistry::instance().add(typeInfoOf<T>()); }

/// Defines the type's reflection accessor and registers it at start-up. Game folders are
/// CMake OBJECT libraries, so no registration is dropped by the linker.
#define OFFROAD_REFLECT(Type)                                                    \
    const TypeInfo& Type::typeInfo() const { return typeInfoOf<Type>(); }      \
    namespace {                                                                \
    [[maybe_unused]] const bool kRegistered##Type = (registerComponent<Type>(), true); \
    }
