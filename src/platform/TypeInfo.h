#pragma once
// Reflection tables: each component class registers its fields and its public operations
// once, under the names the scene files, buttons, delayed calls and messages use.
// Registering sources include platform/Reflect.h; the scene-file side (JSON) lives in the engine
// (engine/core/FieldCodecs), behind the field table.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class Component;
class FieldReader;
class SceneNode;
struct FieldTable;

/// The single argument an operation may take.
using OperationArg = std::variant<std::monostate, float, int, bool>;
enum class ArgKind { None, Float, Int, Bool };

/// A member pointer (or any small trivially copyable value) kept as bytes beside the function
/// that knows its type: the tables then need no std::function, which would cost every
/// component's header the whole of <functional>.
struct ErasedTarget {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <class P> static ErasedTarget of(P value) {
        static_assert(sizeof(P) <= sizeof(bytes) && std::is_trivially_copyable_v<P>);
        ErasedTarget t;
        __builtin_memcpy(t.bytes, &value, sizeof value);
        return t;
    }
    template <class P> P as() const {
        P value;
        __builtin_memcpy(&value, bytes, sizeof value);
        return value;
    }
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(const ErasedTarget& fn, Component&, const OperationArg&) = nullptr;
    ErasedTarget fn;

    void call(Component& c, const OperationArg& a) const { invoke(fn, c, a); }
};

/// What a field holds, so the engine's scene-file reader knows how to read and check it.
struct FieldCodec {
    enum class Kind { Bool, Int, Float, Double, String, Vec2, Vec3, Color, Quat, Node, Component,
                      Enum, Record, List, Array, Custom };
    Kind kind = Kind::Custom;
    const char* componentName = nullptr;                            ///< Component: its type name
    bool (*assignComponent)(SceneNode& node, void* handle) = nullptr;  ///< false: node lacks it
    void (*resetHandle)(void* handle) = nullptr;                       ///< Node, Component
    const char* const* enumNames = nullptr;                            ///< Enum
    size_t enumCount = 0;
    void (*setEnum)(void* value, int index) = nullptr;
    const FieldTable& (*record)() = nullptr;                           ///< Record
    const FieldCodec* element = nullptr;                               ///< List, Array
    size_t arraySize = 0;                                              ///< Array
    void (*resize)(void* list, size_t n) = nullptr;                    ///< List
    void* (*at)(void* sequence, size_t i) = nullptr;                   ///< List, Array
    bool (*custom)(const void* json, void* value, FieldReader&) = nullptr;  ///< Custom
};

/// Fields of a component or a plain record: a name, what it holds, and where it lives.
struct FieldTable {
    struct Field {
        std::string name;
        const FieldCodec* codec = nullptr;
        void* (*find)(const ErasedTarget& where, void* object) = nullptr;
        ErasedTarget where;  ///< the member pointer, or the address of a static field

        void* locate(void* object) const { return find(where, object); }
    };
    std::vector<Field> fields;
    const Field* find(std::string_view name) const;
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;  ///< null for an abstract class
    FieldTable fields;
    std::vector<OperationInfo> operations;

    const OperationInfo* findOperation(std::string_view op) const;
    /// Adds `op`, or replaces the one of its name (a class redefining its base's).
    void setOperation(OperationInfo op);
};

/// Converts an argument to the kind an operation takes; false when it cannot.
bool convertArg(const OperationArg& in, ArgKind kind, OperationArg& out);

class ComponentRegistry {
public:
    static ComponentRegistry& instance();
    void add(const TypeInfo& info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    ComponentRegistry() = default;  // the one instance; its index lives in engine/core/TypeInfo.cpp
};

template <class T> const TypeInfo& typeInfoOf();  // defined in platform/Reflect.h

/// Declares a component's reflection inside its class; pair with OFFROAD_REFLECT in the source.
#define OFFROAD_COMPONENT(Type)                         \
public:                                                 \
    static constexpr const char* kTypeName = #Type;     \
    const TypeInfo& typeInfo() const override;          \
    static void reflect(TypeBuilder<Type>& t);          \
                                                        \
private:

template <class T> class TypeBuilder;
template <class T> class RecordBuilder;
