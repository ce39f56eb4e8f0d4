// Scene files: fields set through reflection, references by path, templates, and refusal of
// bad files with one line naming file, JSON path and what was expected.
#include "RuntimeFixture.h"

#include <sys/stat.h>

#include "engine/core/LogSink.h"
#include "platform/Scene.h"

TEST_F(RuntimeTest, FieldsRecordsAndReferencesComeFromJson) {
    Scene& scene = load(R"({"nodes": [
      {"name": "Car", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Recorder", "label": "car", "count": 7, "speed": 2.5, "flag": true,
                       "target": "Body/Wheel", "peer": "/Other",
                       "route": [{"at": [1, 0, 0], "wait": 0.5, "marker": "../Other"}, {"at": [2, 0, 0]}]}],
       "children": [{"name": "Body", "children": [{"name": "Wheel"}]}]},
      {"name": "Other", "components": [{"type": "Recorder", "label": "other", "enabled": false}]}
    ]})");
    SceneNode* car = scene.find("Car");
    auto* r = car->getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, 7);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->target.get(), car->findChild("Body/Wheel"));
    EXPECT_EQ(r->peer.get(), scene.find("Other")->getComponent<Recorder>());
    ASSERT_EQ(r->route.size(), 2u);
    EXPECT_EQ(r->route[0].marker.get(), scene.find("Other"));
    EXPECT_FLOAT_EQ(r->route[0].wait, 0.5f);
    EXPECT_FALSE(scene.find("Other")->getComponent<Recorder>()->enabled());
    EXPECT_EQ(car->tag(), "Player");
    Vec3 fwd = car->forward();  // yaw 90: +z turns to +x
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
    EXPECT_NEAR(car->findChild("Body")->position().y, 2.0f, 1e-5f);
}

TEST_F(RuntimeTest, TemplatesInstantiateWithOverrides) {
    assets.prefab("Crate", R"({"name": "Crate", "components": [{"type": "Recorder", "label": "crate", "target": "Lid"}],
                               "children": [{"name": "Lid"}]})");
    Scene& scene = load(R"({"nodes": [
      {"prefab": "Crate", "name": "Crate A", "position": [5, 0, 0],
       "overrides": [{"component": "Recorder", "fields": {"count": 3}}, {"node": "Lid", "active": false}]}]})");
    SceneNode* a = scene.find("Crate A");
    ASSERT_NE(a, nullptr);
    auto* r = a->getComponent<Recorder>();
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->target.get(), a->findChild("Lid"));
    EXPECT_FALSE(a->findChild("Lid")->activeSelf());
    SceneNode* b = scene.instantiate("Crate");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getComponent<Recorder>()->target.get(), b->findChild("Lid"));
    EXPECT_EQ(scene.instantiate("../scenes/index"), nullptr);  // names never become paths outside
}

TEST_F(RuntimeTest, BadFilesAreRefusedWithOneLine) {
    assets.prefab("Loop", R"({"prefab": "Loop"})");
    struct Case {
        const char* json;
        const char* expected;  // the line after "scenes/sceneN.json: "
    };
    const Case cases[] = {
        // not JSON at all
        {R"({"nodes": [)", "/: expected valid JSON"},
        // wrong top level
        {R"({"things": []})", "/: expected an object with \"nodes\""},
        // unknown component
        {R"({"nodes": [{"name": "N", "components": [{"type": "Nope"}]}]})",
         "/nodes/0/components/0/type: expected a registered component type (\"Nope\" is unknown)"},
        // unknown field
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "colour": 1}]}]})",
         "/nodes/0/components/0/colour: expected a field of Recorder"},
        // wrong type
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "count": "seven"}]}]})",
         "/nodes/0/components/0/count: expected an integer"},
        // a float where an int goes
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "count": 1.5}]}]})",
         "/nodes/0/components/0/count: expected an integer"},
        // beyond a float (JSON cannot spell NaN; a float overflow is the way in)
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "speed": 1e39}]}]})",
         "/nodes/0/components/0/speed: expected a finite number"},
        // beyond even a double
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "speed": 1e999}]}]})",
         "/: expected valid JSON with numbers in range"},
        // a reference that does not resolve
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "target": "Missing"}]}]})",
         "/nodes/0/components/0/target: expected a node path that resolves (\"Missing\")"},
        // "" would otherwise bind the component's own node
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "target": ""}]}]})",
         "/nodes/0/components/0/target: expected a node path that resolves (\"\")"},
        // a reference to a node without the component
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "peer": "/N2"}]}, {"name": "N2"}]})",
         "/nodes/0/components/0/peer: expected a node with a Recorder (\"/N2\")"},
        // nested record field
        {R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "route": [{"at": [1, 2]}]}]}]})",
         "/nodes/0/components/0/route/0/at: expected [x, y, z]"},
        // unknown node key
        {R"({"nodes": [{"name": "N", "colour": "red"}]})", "/nodes/0/colour: expected a node key"},
        // a template that includes itself
        {R"({"nodes": [{"prefab": "Loop"}]})", "/prefab: expected templates nested less deeply"},
        // a template name that tries to leave the folder
        {R"({"nodes": [{"prefab": "../scenes/index"}]})", "/nodes/0/prefab: expected a template name"},
    };
    for (const Case& c : cases) {
        std::string error = loadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find(".json: "), std::string::npos) << error;  // names the file
    }
    EXPECT_TRUE(log().empty()) << "a refused file must create no component";
}

// Each level of nesting takes stack, and a few templates can fan out to millions of nodes: both
// are bounded, and refused in one line naming the file.
TEST_F(RuntimeTest, DeepNestingAndTemplateFanOutAreRefusedWithOneLine) {
    std::string nested;  // 20,000 levels: a crash of the stack without the limit
    for (int i = 0; i < 20000; ++i) nested += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) nested += "]}";
    std::string fanOut = R"({"name": "Leaf"})";
    assets.prefab("Fan0", fanOut);
    for (int level = 1; level <= 6; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + "{\"prefab\": \"Fan" + std::to_string(level - 1) + "\"}";
        assets.prefab("Fan" + std::to_string(level), R"({"name": "Fan", "children": [)" + children + "]}");
    }
    const std::pair<std::string, const char*> cases[] = {
        {R"({"nodes": [)" + nested + "]}", "expected nodes nested at most 64 deep"},
        {R"({"nodes": [{"prefab": "Fan6"}]})", "expected at most 50000 nodes in one build"},
    };
    for (const auto& [json, expected] : cases) {
        const std::string error = loadError(json);
        EXPECT_NE(error.find(expected), std::string::npos) << error.substr(0, 300);
        EXPECT_NE(error.find(".json: "), std::string::npos) << error.substr(0, 300);
    }
    EXPECT_EQ(loadError(R"({"nodes": [{"prefab": "Fan4"}]})"), "") << "10,000 nodes are fine";
}

// Only regular files inside the assets folder are read: a link out of it is not followed, and a
// FIFO in it cannot hang the game.
TEST_F(RuntimeTest, FilesLinkedFromOutsideOrSpecialAreRefused) {
    TempAssets outside;
    outside.write("prefabs/Secret.json", R"({"name": "Secret"})");
    std::filesystem::create_symlink(outside.dir() / "prefabs" / "Secret.json", assets.dir() / "prefabs" / "Linked.json");
    ASSERT_EQ(mkfifo((assets.dir() / "prefabs" / "Pipe.json").c_str(), 0600), 0);
    EXPECT_NE(loadError(R"({"nodes": [{"prefab": "Linked"}]})").find("prefabs/Linked.json: expected a file inside the assets folder"),
              std::string::npos);
    EXPECT_NE(loadError(R"({"nodes": [{"prefab": "Pipe"}]})").find("prefabs/Pipe.json: expected a regular file"),
              std::string::npos);
    assets.prefab("Inside", R"({"name": "Inside"})");
    std::filesystem::create_symlink(assets.dir() / "prefabs" / "Inside.json", assets.dir() / "prefabs" / "Alias.json");
    EXPECT_EQ(loadError(R"({"nodes": [{"prefab": "Alias"}]})"), "") << "a link inside the folder is fine";
}

// A name from a file with a newline or an escape sequence in it can neither split a log line
// nor forge one: the logger itself escapes control characters.
TEST_F(RuntimeTest, ControlCharactersInLogLinesAreEscaped) {
    std::vector<std::string> lines;
    logging::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    logError("template 'Crate\nerror: forged'\t\x1b[2J\r\x7f");
    logging::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "template 'Crate\\nerror: forged'\\t\\x1b[2J\\r\\x7f");
}

TEST_F(RuntimeTest, IndexEntriesCannotPointOutsideTheScenesFolder) {
    assets.write("scenes/index.json", R"({"scenes": [{"name": "Evil", "file": "../../etc/passwd.json"}]})");
    AssetLibrary lib(assets.dir());
    EXPECT_NE(lib.loadIndex().find("/scenes/0/file: expected a plain file name"), std::string::npos);
}

TEST_F(RuntimeTest, MissingReferenceLogsOnceAndStops) {
    // A component meeting a missing reference names itself, the node and the field, once.
    std::vector<std::string> lines;
    logging::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Scene& scene = load(R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "target": null}]}]})");
    auto* r = scene.find("N")->getComponent<Recorder>();
    EXPECT_FALSE(r->useTarget());
    EXPECT_FALSE(r->useTarget());
    logging::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Recorder on 'N': field 'target' is missing");
}
