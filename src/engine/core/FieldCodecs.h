#pragma once
// The scene-file side of reflection: reads JSON values into fields through their field table.
// Game code never sees JSON; only the engine's readers include this.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

/// Reads `j` into the value at `out`, which holds what `codec` describes.
bool readField(const FieldCodec& codec, const Json& j, void* out, FieldReader& r);

/// Reads a JSON object into a field table; unknown keys are refused.
bool readObjectFields(const FieldTable& table, void* object, const Json& j, FieldReader& r,
                      std::string_view skipKey = {});

template <class T> const FieldCodec& codecOf();

template <class T> bool readJson(const Json& j, T& out, FieldReader& r) {
    return readField(codecOf<T>(), j, &out, r);
}
