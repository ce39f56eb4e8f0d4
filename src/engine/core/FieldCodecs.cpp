/*
 * Turns parsed JSON into values in memory, guided by a codec that tells the kind of value behind
 * an untyped pointer. readField picks a reader by kind, and records, lists and arrays lead back
 * into it for their parts. The readers here stop at the first value that does not fit; the
 * FieldReader's path is pushed and popped around nested values so that the error names the exact
 * spot. Node references are queued and filled in later.
 */
#include "engine/core/FieldCodecs.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Math.h"
#include "platform/SceneNode.h"

namespace {
using Kind = FieldCodec::Kind;

// Also used for doubles, so a Double field is held to the float range too: 1e39 is refused for
// both kinds. The bound keeps the later casts to float finite.
bool readFloat(const Json& j, double& out, FieldReader& r) {
    if (!j.is_number()) return r.fail("a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return r.fail("a finite number");
    out = v;
    return true;
}

/// Reads exactly N floats from an array.
template <size_t N> bool readFloats(const Json& j, float (&out)[N], FieldReader& r, const char* what) {
    if (!j.is_array() || j.size() != N) return r.fail(what);
    for (size_t i = 0; i < N; ++i) {
        r.pushPath(std::to_string(i));
        double v = 0;
        bool ok = readFloat(j[i], v, r);
        // Popped before the result is tested, so the path is balanced on failure as well as on
        // success.
        r.popPath();
        if (!ok) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool readInt(const Json& j, int& out, FieldReader& r) {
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
    // A number written with a fraction or exponent ends here, even 2.0, because the parser stores
    // it as floating point.
    return r.fail("an integer");
}

bool readElements(const FieldCodec& c, const Json& j, void* out, size_t n, FieldReader& r) {
    for (size_t i = 0; i < n; ++i) {
        r.pushPath(std::to_string(i));
        bool ok = readField(*c.element, j[i], c.at(out, i), r);
        r.popPath();
        if (!ok) return false;
    }
    return true;
}

// True for a string means only that the lookup is queued; whether the node exists and fits is
// known later. The callbacks capture out as a plain pointer, so the value must stay at the same
// address until the reader has resolved its nodes.
bool readReference(const FieldCodec& c, const Json& j, void* out, FieldReader& r) {
    if (j.is_null()) {
        c.resetHandle(out);
        return true;
    }
    if (!j.is_string()) return r.fail("a node path or null");
    if (c.kind == Kind::Node) {
        r.deferNode(j.get<std::string>(), "a node path that resolves", [out](SceneNode& n) {
            *static_cast<Handle<SceneNode>*>(out) = &n;
            return true;
        });
    } else {
        auto assign = c.assignComponent;
        r.deferNode(j.get<std::string>(), std::string("a node with a ") + c.componentName,
                    [assign, out](SceneNode& n) { return assign(n, out); });
    }
    return true;
}

// The position of the matching name is the number passed to setEnum, so the third name gives 2 and
// the order of enumNames matters. The error text grows as names fail to match; a value that is no
// string gets the full list too.
bool readEnum(const FieldCodec& c, const Json& j, void* out, FieldReader& r) {
    std::string expected = "one of";
    for (size_t i = 0; i < c.enumCount; ++i) {
        if (j.is_string() && j.get<std::string>() == c.enumNames[i]) {
            c.setEnum(out, static_cast<int>(i));
            return true;
        }
        expected += std::string(i ? ", \"" : " \"") + c.enumNames[i] + "\"";
    }
    return r.fail(expected);
}
}  // namespace

bool readField(const FieldCodec& c, const Json& j, void* out, FieldReader& r) {
    switch (c.kind) {
        case Kind::Bool:
            if (!j.is_boolean()) return r.fail("true or false");
            *static_cast<bool*>(out) = j.get<bool>();
            return true;
        case Kind::Int: return readInt(j, *static_cast<int*>(out), r);
        case Kind::Float:
        case Kind::Double: {
            double v = 0;
            if (!readFloat(j, v, r)) return false;
            if (c.kind == Kind::Float) *static_cast<float*>(out) = static_cast<float>(v);
            else *static_cast<double*>(out) = v;
            return true;
        }
        case Kind::String:
            if (!j.is_string()) return r.fail("a string");
            *static_cast<std::string*>(out) = j.get<std::string>();
            return true;
        case Kind::Vec2: {
            float v[2];
            if (!readFloats(j, v, r, "[x, y]")) return false;
            *static_cast<Vec2*>(out) = {v[0], v[1]};
            return true;
        }
        case Kind::Vec3:
        case Kind::Quat: {  // rotations are written as Euler angles in degrees
            float v[3];
            if (!readFloats(j, v, r, "[x, y, z]")) return false;
            if (c.kind == Kind::Vec3) *static_cast<Vec3*>(out) = {v[0], v[1], v[2]};
            else *static_cast<Quat*>(out) = Quat::euler({v[0], v[1], v[2]});
            return true;
        }
        case Kind::Color: {
            // Three numbers give an opaque colour with alpha 1. Any other value falls to the
            // four-number read, whose message covers both forms.
            if (j.is_array() && j.size() == 3) {
                float v[3];
                if (!readFloats(j, v, r, "[r, g, b] or [r, g, b, a]")) return false;
                *static_cast<Color*>(out) = {v[0], v[1], v[2], 1.0f};
                return true;
            }
            float v[4];
            if (!readFloats(j, v, r, "[r, g, b] or [r, g, b, a]")) return false;
            *static_cast<Color*>(out) = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case Kind::Node:
        case Kind::Component: return readReference(c, j, out, r);
        case Kind::Enum: return readEnum(c, j, out, r);
        case Kind::Record: return readObjectFields(c.record(), out, j, r);
        case Kind::List:
            if (!j.is_array()) return r.fail("an array");
            // Sized once, before the elements are read, so that the element addresses captured by
            // queued references are not moved by later growth.
            c.resize(out, j.size());
            return readElements(c, j, out, j.size(), r);
        case Kind::Array:
            if (!j.is_array() || j.size() != c.arraySize)
                return r.fail("an array of " + std::to_string(c.arraySize));
            return readElements(c, j, out, c.arraySize, r);
        case Kind::Custom: return c.custom(&j, out, r);
    }
    return r.fail("a value this field can hold");
}

// Walks the keys in the JSON, not the table, so a field the file leaves out keeps its present
// value. Json keeps object keys sorted, so fields are set in key order, not file order. skipKey
// applies to this level only: a nested record is read without one.
bool readObjectFields(const FieldTable& table, void* object, const Json& j, FieldReader& r,
                      std::string_view skipKey) {
    if (!j.is_object()) return r.fail("an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!skipKey.empty() && it.key() == skipKey) continue;
        const FieldTable::Field* f = table.find(it.key());
        r.pushPath(it.key());
        bool ok = f ? readField(*f->codec, it.value(), f->locate(object), r) : r.fail("a known field");
        r.popPath();
        if (!ok) return false;
    }
    return true;
}
