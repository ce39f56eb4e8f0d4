#pragma once
// Reflection tables: each component class registers its fields and its public operations
// once, under the names the scene files, buttons, delayed calls and messages use.
// Registering sources include platform/Reflect.h; the scene-file side (JSON) lives in the engine
// (engine/core/FieldCodecs), behind the field table.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class Component;
class FieldReader;
class SceneNode;
struct FieldTable;

/// The single argument an operation may take.
using OperationArg = std::variant<std::monostate, float, int, bool>;
enum class ArgKind { None, Float, Int, Bool };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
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
        std::function<void*(void* object)> locate;
    };
    std::vector<Field> fields;
    const Field* find(std::string_view name) const;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    FieldTable fields;
    std::unordered_map<std::string, OperationInfo, StringHash, std::equal_to<>> operations;

    const OperationInfo* findOperation(std::string_view op) const {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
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
    std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> types_;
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
