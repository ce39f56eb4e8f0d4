#pragma once
// Registration side of reflection: include only from sources that define `reflect`.
//
//   void GameplayScript::reflect(TypeBuilder<GameplayScript>& t) {
//       t.field("timeText", &GameplayScript::timeText)
//        .operation("ShowGameOver", &GameplayScript::ShowGameOver);
//   }
//   OFFROAD_REFLECT(GameplayScript)
//
// and one row in its folder's table: registerComponent<GameplayScript>().
//
// Scene files are read strictly, by the engine (engine/core/FieldCodecs): a float field takes a
// finite number, an int field an integer, a reference a node path ("/Top/Child" from the scene
// root, "Child/Grandchild" or "../Sibling" from the component's node). Records (plain structs
// with a static `reflect`) read from JSON objects, lists from arrays, enumerations from names.

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneNode.h"
#include "platform/TypeInfo.h"

template <class T> concept ReflectedRecord = requires(RecordBuilder<T>& b) { T::reflect(b); };

template <class R> const FieldTable& recordTable();

/// Enumerations read from their names: specialise `EnumNames` for the type.
template <class E> struct EnumNames;  // static constexpr std::array<const char*, N> names;

/// A type the field table does not know reads through this, defined by the engine code that
/// registers such a field.
template <class M> bool readCustomField(const void* json, void* value, FieldReader& r);

template <class M> const FieldCodec& codecOf();

namespace reflect_detail {
template <class T> struct ListOf : std::false_type {};
template <class E> struct ListOf<std::vector<E>> : std::true_type { using Element = E; };
template <class T> struct ArrayOf : std::false_type {};
template <class E, size_t N> struct ArrayOf<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr size_t kSize = N;
};
template <class T> struct HandleTo : std::false_type {};
template <class C> struct HandleTo<Handle<C>> : std::true_type { using Target = C; };

template <class M> FieldCodec makeCodec() {
    using K = FieldCodec::Kind;
    FieldCodec c;
    if constexpr (std::is_same_v<M, bool>) c.kind = K::Bool;
    else if constexpr (std::is_same_v<M, int>) c.kind = K::Int;
    else if constexpr (std::is_same_v<M, float>) c.kind = K::Float;
    else if constexpr (std::is_same_v<M, double>) c.kind = K::Double;
    else if constexpr (std::is_same_v<M, std::string>) c.kind = K::String;
    else if constexpr (std::is_same_v<M, Vec2>) c.kind = K::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>) c.kind = K::Vec3;
    else if constexpr (std::is_same_v<M, Color>) c.kind = K::Color;
    else if constexpr (std::is_same_v<M, Quat>) c.kind = K::Quat;
    else if constexpr (HandleTo<M>::value) {
        using C = typename HandleTo<M>::Target;
        c.resetHandle = [](void* h) { static_cast<M*>(h)->reset(); };
        if constexpr (std::is_same_v<C, SceneNode>) {
            c.kind = K::Node;
        } else {
            static_assert(std::is_base_of_v<Component, C>, "handles in fields point at nodes or components");
            c.kind = K::Component;
            c.componentName = C::kTypeName;
            c.assignComponent = [](SceneNode& n, void* h) {
                C* component = n.getComponent<C>();
                *static_cast<M*>(h) = component;
                return component != nullptr;
            };
        }
    } else if constexpr (std::is_enum_v<M>) {
        c.kind = K::Enum;
        c.enumNames = EnumNames<M>::names.data();
        c.enumCount = EnumNames<M>::names.size();
        c.setEnum = [](void* v, int i) { *static_cast<M*>(v) = static_cast<M>(i); };
    } else if constexpr (ReflectedRecord<M>) {
        c.kind = K::Record;
        c.record = &recordTable<M>;
    } else if constexpr (ListOf<M>::value) {
        c.kind = K::List;
        c.element = &codecOf<typename ListOf<M>::Element>();
        c.resize = [](void* l, size_t n) {
            auto& list = *static_cast<M*>(l);
            list.clear();
            list.resize(n);  // sized once: deferred references point into the elements
        };
        c.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else if constexpr (ArrayOf<M>::value) {
        c.kind = K::Array;
        c.element = &codecOf<typename ArrayOf<M>::Element>();
        c.arraySize = ArrayOf<M>::kSize;
        c.at = [](void* a, size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
    } else {
        c.custom = &readCustomField<M>;
    }
    return c;
}
}  // namespace reflect_detail

template <class M> const FieldCodec& codecOf() {
    static const FieldCodec codec = reflect_detail::makeCodec<M>();
    return codec;
}

/// A field `member` of objects of class `O`, which the engine hands over as `Base*`.
template <class O, class Base, class M> FieldTable::Field memberField(const char* name, M O::*member) {
    return {name, &codecOf<M>(),
            [](const ErasedTarget& where, void* obj) -> void* {
                return &(static_cast<O*>(static_cast<Base*>(obj))->*where.as<M O::*>());
            },
            ErasedTarget::of(member)};
}

template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(FieldTable& table) : table_(table) {}
    template <class M> RecordBuilder& field(const char* name, M R::*member) {
        table_.fields.push_back(memberField<R, R>(name, member));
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
        info_.fields.fields.push_back(memberField<T, Component>(name, member));
        return *this;
    }
    /// A static field set from scene files too (rare: shared flags).
    template <class M> TypeBuilder& staticField(const char* name, M* location) {
        info_.fields.fields.push_back({name, &codecOf<M>(),
                                       [](const ErasedTarget& where, void*) -> void* { return where.as<M*>(); },
                                       ErasedTarget::of(location)});
        return *this;
    }
    template <class R> TypeBuilder& operation(const char* name, R (T::*fn)()) {
        using Fn = R (T::*)();
        info_.setOperation({name, ArgKind::None,
                            [](const ErasedTarget& f, Component& c, const OperationArg&) {
                                (static_cast<T&>(c).*f.as<Fn>())();
                            },
                            ErasedTarget::of(fn)});
        return *this;
    }
    template <class R, class A> TypeBuilder& operation(const char* name, R (T::*fn)(A)) {
        using Fn = R (T::*)(A);
        info_.setOperation({name, argKindOf<A>(),
                            [](const ErasedTarget& f, Component& c, const OperationArg& a) {
                                (static_cast<T&>(c).*f.as<Fn>())(std::get<A>(a));
                            },
                            ErasedTarget::of(fn)});
        return *this;
    }
    /// Copies a base class's fields and operations.
    template <class B> TypeBuilder& base() {
        const TypeInfo& b = typeInfoOf<B>();
        for (auto& f : b.fields.fields) info_.fields.fields.push_back(f);
        for (auto& op : b.operations) info_.setOperation(op);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> const TypeInfo& typeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = T::kTypeName;
        if constexpr (!std::is_abstract_v<T>) i.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        TypeBuilder<T> b(i);
        T::reflect(b);
        return i;
    }();
    return info;
}

/// Puts a component class in the registry scene files create components from. Each library
/// lists its classes in one table (registerPlayComponents() in src/play/PlayComponents.cpp),
/// called by what brings the library into a game: the Runtime, a system, or Game::create.
template <class T> void registerComponent() { ComponentRegistry::instance().add(typeInfoOf<T>()); }

/// Defines the type's reflection accessor; its library's table registers it.
#define OFFROAD_REFLECT(Type) \
    const TypeInfo& Type::typeInfo() const { return typeInfoOf<Type>(); }
