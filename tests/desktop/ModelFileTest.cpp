// Reading model files: the shipped models come out whole and facing outward in the game's
// frame, and a broken file is refused in one line that says what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "desktop/ModelFile.h"
#include "desktop/SafeColours.h"

namespace {

/// A .glb of one triangle; `json` may be altered before packing.
std::string triangleJson() {
    // The lengths here must agree with the payload pack() builds: three float positions take 3 × 3
    // × 4 = 36 bytes at offset 0, and three 16-bit indices take 6 bytes at offset 36. There is no
    // NORMAL attribute, so the reader has to work the normals out.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Tri","mesh":0}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
"materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0.5,0.25,1],"roughnessFactor":0.3,"metallicFactor":0}}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
             {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
"buffers":[{"byteLength":44}]})";
}

// Wraps the JSON and a fixed payload into a .glb: a 12-byte header, a JSON chunk, then a binary
// chunk. The JSON comes by value because it is padded with spaces to a multiple of four, as chunks
// must be. A `lastIndex` above 2 points outside the three vertices.
std::vector<unsigned char> pack(std::string json, uint16_t lastIndex = 2) {
    while (json.size() % 4) json += ' ';
    // 36 bytes of positions and 6 of indices make 42, rounded up to 44 for chunk alignment; the
    // last two bytes stay zero.
    std::vector<unsigned char> bin(44, 0);
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t idx[3] = {0, 1, lastIndex};
    std::memcpy(bin.data(), pos, sizeof pos);
    // Offset 36 is the byteOffset of the second bufferView in triangleJson(); move both together.
    std::memcpy(bin.data() + 36, idx, sizeof idx);
    std::vector<unsigned char> out;
    // Writes the low byte first whatever the host's byte order, so 44 becomes 2C 00 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The total counts the 12-byte header and both 8-byte chunk headers, and is right only once
    // the JSON has been padded.
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(json.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), json.begin(), json.end());
    u32(static_cast<uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

// Changes the first match only. A missing `from` fails the test, so an edit to triangleJson()
// cannot quietly turn a broken case back into a good file.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

}  // namespace

TEST(ModelFile, ShippedVehiclesHaveABodyAndAWheelFacingOutward) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OFFROAD_SHIPPED_ASSETS) + "/models")) {
        // rfind from position 0 can match only at the start, so this keeps names that begin with
        // "vehicle".
        if (entry.path().filename().string().rfind("vehicle", 0) != 0) continue;
        ++files;
        std::vector<ModelNode> nodes;
        ASSERT_EQ(readModelFile(entry.path().string(), nodes), "") << entry.path();
        ASSERT_EQ(nodes.size(), 2u) << entry.path();
        for (const ModelNode& n : nodes) {
            EXPECT_TRUE(n.name == "Body" || n.name == "Wheel") << n.name;
            // Stored in its stand-in's unit space (a body overhangs its flat chassis box).
            EXPECT_GT(n.radius, 0.4f);
            EXPECT_LT(n.radius, 10.0f);
            // The frame is turned back from glTF's: faces wound as their normals point.
            for (size_t i = 0; i < n.mesh.indices.size(); i += 3) {
                const MeshVertex& a = n.mesh.vertices[n.mesh.indices[i]];
                const MeshVertex& b = n.mesh.vertices[n.mesh.indices[i + 1]];
                const MeshVertex& c = n.mesh.vertices[n.mesh.indices[i + 2]];
                // The cross product of two edges points to the side the corners are wound toward,
                // and its length is twice the triangle's area.
                Vec3 face = cross(b.position - a.position, c.position - a.position);
                // A triangle with next to no area has no dependable direction to compare.
                if (face.length() < 1e-7f) continue;
                // A positive dot product means the two are less than 90° apart, which leaves room
                // for smoothed normals. Only the first corner's normal is compared.
                ASSERT_GT(dot(face, a.normal), 0) << entry.path() << " " << n.name << " triangle " << i / 3;
            }
        }
    }
    // Without the count, a folder with no matching files would pass with nothing checked.
    EXPECT_EQ(files, 8);
}

TEST(ModelFile, EveryModelTheShippedScenesNameExists) {
    // file -> nodes named, from every MeshRenderer in every scene and prefab file.
    std::map<std::string, std::set<std::string>> named;
    // A std::function, because the lambda has to call itself by name. Objects are walked even
    // after a match, so renderers at any depth are found.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "MeshRenderer" && j.contains("model")) named[j["model"]].insert(j.value("node", ""));
            for (const auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(OFFROAD_SHIPPED_ASSETS) + "/" + folder))
            if (entry.path().extension() == ".json") walk(nlohmann::json::parse(std::ifstream(entry.path())));
    // Guards against a walk that finds too little, which would leave the loop below with little or
    // nothing to prove.
    ASSERT_GE(named.size(), 9u);  // the eight vehicles and the props
    for (const auto& [file, nodes] : named) {
        std::vector<ModelNode> read;
        ASSERT_EQ(readModelFile(std::string(OFFROAD_SHIPPED_ASSETS) + "/models/" + file, read), "") << file;
        std::set<std::string> have;
        for (const ModelNode& n : read) have.insert(n.name);
        // EXPECT rather than ASSERT, so one run lists all the nodes a file lacks.
        for (const std::string& n : nodes) EXPECT_TRUE(have.count(n)) << file << " has no node " << n;
    }
}

TEST(ModelFile, ATriangleKeepsItsMaterialAndIsMirroredIntoTheGamesFrame) {
    std::vector<unsigned char> bytes = pack(triangleJson());
    std::vector<ModelNode> nodes;
    ASSERT_EQ(parseModel(bytes.data(), bytes.size(), nodes), "");
    ASSERT_EQ(nodes.size(), 1u);
    const MeshData& m = nodes[0].mesh;
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(m.vertices[1].position.x, -1.0f);  // glTF's +x is the game's −x
    // The green of baseColorFactor ends up in the vertex colour.
    EXPECT_FLOAT_EQ(m.vertices[0].color.g, 0.5f);
    // Vertex alpha carries roughnessFactor, not the base colour's own alpha, which is 1 in this
    // file.
    EXPECT_FLOAT_EQ(m.vertices[0].color.a, 0.3f);  // roughness
    // No normals in the file: worked out from the face, on the side it is wound toward.
    Vec3 face = cross(m.vertices[m.indices[1]].position - m.vertices[m.indices[0]].position,
                      m.vertices[m.indices[2]].position - m.vertices[m.indices[0]].position);
    EXPECT_GT(dot(face, m.vertices[0].normal), 0);
}

TEST(ModelFile, ABrokenFileIsRefusedSayingWhatIsWrong) {
    const std::string good = triangleJson();
    // Each case spoils one thing in an otherwise good file, and `says` is a piece of the message
    // it must bring. For example, 30 positions need 360 bytes where the view holds 36, and index 7
    // is past a list of 3 vertices.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    } cases[] = {
        {"not glTF", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a glTF binary"},
        {"cut short", [&] { auto b = pack(good); b.resize(b.size() / 2); return b; }(), ""},
        {"index past the vertices", pack(good, 7), "points past the 3 vertices"},
        {"data past its buffer", pack(replaced(good, "\"count\":3,\"type\":\"VEC3\"", "\"count\":30,\"type\":\"VEC3\"")), "past the end"},
        {"lines, not triangles", pack(replaced(good, "\"material\":0}", "\"material\":0,\"mode\":1}")), "not a triangle list"},
        {"no positions", pack(replaced(good, "\"POSITION\":0", "\"TEXCOORD_0\":0")), "no POSITION"},
        {"another file", pack(replaced(good, "\"byteLength\":44}", "\"byteLength\":44,\"uri\":\"../../secret.bin\"}")), "secret.bin"},
        {"unnamed node", pack(replaced(good, "\"name\":\"Tri\",", "")), "has no name"},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so nothing read earlier can affect the next.
        std::vector<ModelNode> nodes;
        std::string error = parseModel(c.bytes.data(), c.bytes.size(), nodes);
        EXPECT_NE(error, "") << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
}

namespace {
/// How a colour looks with no working L, M or S cones (Machado et al. 2009, full severity).
Vec3 seenWithout(int cone, Color c) {
    // One matrix per missing cone, in the order L, M, S; each row gives one output channel. The
    // rows sum to 1 within rounding, so greys stay grey.
    static constexpr float kSim[3][3][3] = {
        {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}},
        {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
        {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};
    const auto& m = kSim[cone];
    // The result is not clamped: pure green without L cones gives a red of 1.052583. That is why
    // it is a Vec3 of plain numbers and not a Color.
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b, m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
}
}  // namespace

// Ahead and behind must stay apart, and the arrow stand out from the grass, for each kind of
// colour vision; the everyday green and red are the pair that does not.
TEST(SafeColours, AheadBehindAndTheArrowStayApartForEveryColourVision) {
    const Color grass{0.3f, 0.48f, 0.16f, 1};
    const SignalColours safe = signalColours(true), usual = signalColours(false);
    for (int cone = 0; cone < 3; ++cone) {
        SCOPED_TRACE(cone);
        // Plain distance between the two simulated colours, with red, green and blue weighted
        // equally.
        EXPECT_GT(distance(seenWithout(cone, safe.ahead), seenWithout(cone, safe.behind)), 0.35f);
        EXPECT_GT(distance(seenWithout(cone, safe.arrow), seenWithout(cone, grass)), 0.35f);
    }
    // Shows that the 0.35 limit can tell good from bad: the usual pair falls below it without M
    // cones, so the checks above are not met by just any colours.
    EXPECT_LT(distance(seenWithout(1, usual.ahead), seenWithout(1, usual.behind)), 0.35f);
}

TEST(SafeColours, TheArrowTakesTheHueAndKeepsItsOutline) {
    std::vector<ModelNode> nodes;
    ASSERT_EQ(readModelFile(std::string(OFFROAD_SHIPPED_ASSETS) + "/models/props.glb", nodes), "");
    // Points into `nodes`, which must not grow or shrink while the pointer is in use.
    const ModelNode* arrow = nullptr;
    for (const ModelNode& n : nodes)
        if (n.name == "Arrow") arrow = &n;
    ASSERT_TRUE(arrow);
    const Color hue = signalColours(true).arrow;
    MeshData safe = recoloured(arrow->mesh, hue);
    // Vertices are compared by position in the list, so the count must be unchanged first.
    ASSERT_EQ(safe.vertices.size(), arrow->mesh.vertices.size());
    size_t outline = 0, body = 0;
    for (size_t i = 0; i < safe.vertices.size(); ++i) {
        const Color was = arrow->mesh.vertices[i].color, now = safe.vertices[i].color;
        EXPECT_EQ(now.a, was.a) << "roughness kept";
        // Unchanged is not enough to count as outline: the colour must also be dark, its channels
        // summing to less than 0.3. Otherwise a recolouring that did nothing would pass as all
        // outline. Exact comparison works because the hue has to be taken as it is, not blended.
        if (now.r == was.r && now.g == was.g && now.b == was.b && was.r + was.g + was.b < 0.3f) ++outline;
        else if (now.r == hue.r && now.g == hue.g && now.b == hue.b) ++body;
        else ADD_FAILURE() << "vertex " << i << " is neither outline nor the new hue";
    }
    // Both kinds must turn up, or the loop would also accept an arrow that is all outline or all
    // hue.
    EXPECT_GT(outline, 0u);
    EXPECT_GT(body, 0u);
}
