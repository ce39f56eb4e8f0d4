/*
 * Turns the bytes of a .glb into one mesh per named node, with tinygltf doing the parsing and
 * callbacks that keep it away from the disk. readModelFile checks and loads the file, then hands
 * its bytes to parseModel, which walks the nodes and calls appendPrimitive for each primitive of a
 * node's mesh. That in turn reads attributes through FloatReader, triangles through readIndices
 * and a single colour through materialColor. Errors travel upwards as strings, where an empty
 * string means success, and parseModel puts the node's name in front of those from its primitives.
 */
#include "desktop/ModelFile.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <set>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace {

// Checked on the file's size before any memory is taken for it, and again in parseModel for
// callers that bring their own bytes. It also keeps the size well within the unsigned int that
// tinygltf's loader takes.
constexpr size_t kMaxFileBytes = size_t{16} << 20;
constexpr int kTriangles = 4;  ///< glTF primitive mode

// Nothing beside the file is read: a model names no other file.
bool noFileExists(const std::string&, void*) { return false; }
std::string samePath(const std::string& path, void*) { return path; }
bool noFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "refers to another file (" + path + "); buffers and images must be inside the .glb";
    return false;
}
bool noFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

/// Element `i` of a float accessor with `components` per element, checked against its buffer.
class FloatReader {
public:
    // A constructor cannot return an error, so it reports through `error` and the caller must test
    // that before using the reader. After a failed range or type check count() stays 0, but after
    // a failed checkedView it already holds the accessor's count while data_ is null.
    FloatReader(const tinygltf::Model& m, int accessor, int components, std::string& error) {
        if (accessor < 0 || static_cast<size_t>(accessor) >= m.accessors.size()) {
            error = "an attribute names accessor " + std::to_string(accessor) + ", which does not exist";
            return;
        }
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessor)];
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components) {
            error = "accessor " + std::to_string(accessor) + " is not " + std::to_string(components) + " floats per vertex";
            return;
        }
        // Fills stride_ as well as data_, since at() needs both to step from one element to the
        // next.
        data_ = checkedView(m, a, sizeof(float) * static_cast<size_t>(components), stride_, error);
        count_ = a.count;
    }
    size_t count() const { return count_; }
    // Has no bounds check of its own: `i` must be below count() and `c` below the component count
    // given to the constructor. The bytes are copied out because a float in the buffer need not be
    // aligned for a direct read.
    float at(size_t i, int c) const {
        float v;
        std::memcpy(&v, data_ + i * stride_ + static_cast<size_t>(c) * sizeof(float), sizeof v);
        return v;
    }
    /// The accessor's bytes when all `count` elements lie inside its view and buffer.
    static const unsigned char* checkedView(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t elementBytes,
                                            size_t& stride, std::string& error) {
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
            error = "an accessor has no buffer view";
            return nullptr;
        }
        const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) {
            error = "a buffer view names a buffer that does not exist";
            return nullptr;
        }
        const std::vector<unsigned char>& bytes = m.buffers[static_cast<size_t>(v.buffer)].data;
        // A stride of 0 means tightly packed elements. Interleaved data gives its own: positions
        // and normals sharing a view have a stride of 24, though each element is 12 bytes.
        stride = v.byteStride ? v.byteStride : elementBytes;
        // The last element needs only its own bytes, not a whole stride. Three 12-byte positions
        // at stride 24 and offset 0 need 2 * 24 + 12 = 60 bytes, where 3 * 24 would refuse a view
        // that ends right after the last one.
        size_t need = a.count == 0 ? 0 : a.byteOffset + (a.count - 1) * stride + elementBytes;
        // The order matters: the view's offset is compared first, so the unsigned subtraction
        // after it cannot wrap round to a huge number.
        if (v.byteOffset > bytes.size() || v.byteLength > bytes.size() - v.byteOffset || need > v.byteLength) {
            error = "accessor data runs past the end of its buffer";
            return nullptr;
        }
        return bytes.data() + v.byteOffset + a.byteOffset;
    }

private:
    const unsigned char* data_ = nullptr;
    size_t stride_ = 0, count_ = 0;
};

// Appends to `out`, which the caller passes in empty. Each index is checked against `vertices`
// here, so appendPrimitive can use them to reach into the vertex array without further tests.
std::string readIndices(const tinygltf::Model& m, int accessor, size_t vertices, std::vector<uint32_t>& out) {
    if (accessor < 0) {
        // Without an index accessor the vertices are used in their stored order: 0, 1, 2 make the
        // first triangle, 3, 4, 5 the second.
        for (uint32_t i = 0; i < vertices; ++i) out.push_back(i);
        return {};
    }
    if (static_cast<size_t>(accessor) >= m.accessors.size()) return "a primitive names index accessor " + std::to_string(accessor) + ", which does not exist";
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessor)];
    // The width in bytes of one index; 0 marks a component type that is refused just below.
    size_t width = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ? 4 : 0;
    if (width == 0 || a.type != TINYGLTF_TYPE_SCALAR) return "indices are not unsigned integers";
    std::string error;
    size_t stride = 0;
    const unsigned char* p = FloatReader::checkedView(m, a, width, stride, error);
    if (!p) return error;
    for (size_t i = 0; i < a.count; ++i) {
        // Cleared on each pass because a narrow index fills only the low bytes. The two bytes 05
        // 01 give 0x0105 = 261, with the upper half left at zero.
        uint32_t v = 0;
        std::memcpy(&v, p + i * stride, width);  // little-endian, as glTF stores them
        if (v >= vertices) return "an index (" + std::to_string(v) + ") points past the " + std::to_string(vertices) + " vertices";
        out.push_back(v);
    }
    if (out.size() % 3 != 0) return "a triangle list's index count is not a multiple of 3";
    return {};
}

/// The material's colour: the base colour, times the mean of its texture, darker for metal.
Color materialColor(const tinygltf::Model& m, int material) {
    // A primitive without a valid material becomes light grey. The alpha of 1 means fully rough
    // here, as alpha carries roughness and not opacity.
    if (material < 0 || static_cast<size_t>(material) >= m.materials.size()) return {0.8f, 0.8f, 0.8f, 1};
    const tinygltf::PbrMetallicRoughness& pbr = m.materials[static_cast<size_t>(material)].pbrMetallicRoughness;
    Color c{static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
            static_cast<float>(pbr.baseColorFactor[2]), 1};
    int texture = pbr.baseColorTexture.index;
    if (texture >= 0 && static_cast<size_t>(texture) < m.textures.size()) {
        int source = m.textures[static_cast<size_t>(texture)].source;
        if (source >= 0 && static_cast<size_t>(source) < m.images.size()) {
            const tinygltf::Image& image = m.images[static_cast<size_t>(source)];
            // Only 8-bit images with at least three channels are averaged; with anything else the
            // plain base colour stands.
            if (image.bits == 8 && image.component >= 3 && !image.image.empty()) {
                double sum[3] = {0, 0, 0};
                // Counts pixels, not bytes, so the loop can step over a fourth channel without
                // adding it to the sums.
                size_t pixels = image.image.size() / static_cast<size_t>(image.component);
                for (size_t i = 0; i < pixels; ++i)
                    for (int k = 0; k < 3; ++k) sum[k] += image.image[i * static_cast<size_t>(image.component) + static_cast<size_t>(k)];
                // Dividing by 255 as well as by the pixel count gives a factor from 0 to 1. Two
                // pixels with red 0 and 255 sum to 255, and 255 / (255 * 2) halves the base red.
                c.r *= static_cast<float>(sum[0] / (255.0 * static_cast<double>(pixels)));
                c.g *= static_cast<float>(sum[1] / (255.0 * static_cast<double>(pixels)));
                c.b *= static_cast<float>(sum[2] / (255.0 * static_cast<double>(pixels)));
            }
        }
    }
    float metal = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
    // A full metal keeps 0.65 of its colour and a metallic factor of 0.5 keeps 0.825.
    float shade = 1.0f - 0.35f * metal;  // a metal's colour is in its highlight, not its body
    c.r *= shade;
    c.g *= shade;
    c.b *= shade;
    c.a = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
    return c;
}

// Adds one primitive to the end of `mesh`, which may already hold others of the same node. An
// error can leave `mesh` partly filled, so the caller has to drop it, as parseModel does by
// returning at once.
std::string appendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, MeshData& mesh) {
    if (prim.mode != kTriangles && prim.mode != -1) return "a primitive is not a triangle list (mode " + std::to_string(prim.mode) + ")";
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return "a primitive has no POSITION";
    std::string error;
    FloatReader positions(m, pos->second, 3, error);
    if (!error.empty()) return error;
    auto nor = prim.attributes.find("NORMAL");
    // Without a NORMAL attribute the reader is built on accessor -1, which sets an error on
    // purpose; the next line clears it so that it isn't taken for a real one.
    FloatReader normals(m, nor == prim.attributes.end() ? -1 : nor->second, 3, error);
    if (nor == prim.attributes.end()) error.clear();  // worked out from the faces below
    else if (!error.empty()) return error;
    else if (normals.count() != positions.count()) return "NORMAL and POSITION differ in count";

    std::vector<uint32_t> indices;
    if (std::string e = readIndices(m, prim.indices, positions.count(), indices); !e.empty()) return e;
    Color color = materialColor(m, prim.material);
    // Indices in the file count from 0 within each primitive, so they are shifted by the vertices
    // already present. After a first primitive of 8 vertices, index 2 of the second becomes 10.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < positions.count(); ++i) {
        MeshVertex v;
        // Negating x moves the point into the left-handed frame. The normal below has its x
        // negated too, or lighting would no longer match the surface.
        v.position = {-positions.at(i, 0), positions.at(i, 1), positions.at(i, 2)};
        // One NaN or infinity would spread into the node's radius and the normals computed from
        // faces, so the whole model is refused.
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
            return "a vertex position is not a finite number";
        if (nor != prim.attributes.end()) v.normal = Vec3{-normals.at(i, 0), normals.at(i, 1), normals.at(i, 2)}.normalized();
        v.color = color;
        mesh.vertices.push_back(v);
    }
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Mirroring one axis reverses a triangle's winding; swapping the last two corners restores
        // it. With base 0, the file's 0, 1, 2 is stored as 0, 2, 1.
        uint32_t a = base + indices[t], b = base + indices[t + 2], c = base + indices[t + 1];  // mirrored, so turned back
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
        if (nor == prim.attributes.end()) {
            // Uses the swapped corners and mirrored positions together, so the face normal points
            // to the same side as in the file. It is added to all three corners, which smooths the
            // shading across faces that share a vertex.
            Vec3 n = cross(mesh.vertices[b].position - mesh.vertices[a].position, mesh.vertices[c].position - mesh.vertices[a].position);
            for (uint32_t k : {a, b, c}) mesh.vertices[k].normal = (mesh.vertices[k].normal + n).normalized();
        }
    }
    return {};
}

}  // namespace

// Nodes come out in file order, with their vertices still in the node's own space: the node's
// transform isn't applied.
std::string parseModel(const unsigned char* data, size_t size, std::vector<ModelNode>& nodes) {
    nodes.clear();
    // The length is tested first so that memcmp never reads past a short input; 12 bytes is the
    // size of a .glb header.
    if (size < 12 || std::memcmp(data, "glTF", 4) != 0) return "not a glTF binary (.glb)";
    if (size > kMaxFileBytes) return "larger than 16 MiB";
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({noFileExists, samePath, noFileRead, noFileWrite, nullptr});
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn, data, static_cast<unsigned int>(size))) {
        // The loader's message can span several lines, while callers print it as one. Breaks
        // become spaces and the trailing ones are trimmed.
        for (char& c : err)
            if (c == '\n' || c == '\r') c = ' ';
        while (!err.empty() && err.back() == ' ') err.pop_back();
        return err.empty() ? "could not be read as glTF" : err;
    }
    std::set<std::string> names;
    for (const tinygltf::Node& node : m.nodes) {
        // Nodes without a mesh, such as pure transforms, are skipped before the name checks, so
        // they may be unnamed or share a name.
        if (node.mesh < 0) continue;
        if (static_cast<size_t>(node.mesh) >= m.meshes.size()) return "node \"" + node.name + "\" names a mesh that does not exist";
        if (node.name.empty()) return "a node with a mesh has no name";
        // Names must be unique because ModelLibrary finds a mesh by its node's name alone.
        if (!names.insert(node.name).second) return "two nodes are named \"" + node.name + "\"";
        ModelNode out;
        out.name = node.name;
        for (const tinygltf::Primitive& prim : m.meshes[static_cast<size_t>(node.mesh)].primitives)
            if (std::string e = appendPrimitive(m, prim, out.mesh); !e.empty()) return "node \"" + node.name + "\": " + e;
        if (out.mesh.indices.empty()) return "node \"" + node.name + "\" has no triangles";
        // The farthest vertex from the node's origin sets the radius. The sphere isn't centred on
        // the mesh, so a part modelled away from its origin gets a larger one.
        for (const MeshVertex& v : out.mesh.vertices) out.radius = std::max(out.radius, v.position.length());
        nodes.push_back(std::move(out));
    }
    if (nodes.empty()) return "holds no node with a mesh";
    return {};
}

std::string readModelFile(const std::string& path, std::vector<ModelNode>& nodes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot be opened";
    // Tested before opening, since opening a named pipe could block until something writes to it.
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes) return "larger than 16 MiB";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot be opened";
    std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
    // An empty file skips the read and goes on to parseModel, which refuses it as too short.
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Catches a read error, and also a file that shrank after its size was taken.
    if (got != bytes.size()) return "could not be read to its end";
    return parseModel(bytes.data(), bytes.size(), nodes);
}
