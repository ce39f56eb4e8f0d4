// offroad-lint: loads every scene of the index headless and checks what the loader cannot: the
// checkpoints, the vehicles' drive trains and the names and tags the scene's components look up
// at run time. One line per problem, "scene: node: field: what is wrong"; exit 1 if any.
//
//   offroad-lint [--assets DIR]

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/GameSetup.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/HorizontalScrollSnapTest.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "platform/Feedback.h"
#include "platform/SceneNode.h"
#include "play/ChangePointerDirectionScript.h"
#include "play/CourseTriggers.h"
#include "play/FinalPositionScript.h"
#include "play/GameplayScript.h"
#include "play/LevelManager.h"
#include "play/SmoothLookAt.h"
#include "vehicle/CarController.h"

namespace {

// The problems of one scene: `scene` prefixes each printed line, and `main` adds `count` to the
// total.
struct Problems {
    std::string scene;
    int count = 0;
    // A null `node` stands for the scene as a whole. The views are printed with explicit lengths
    // because a `string_view` need not end in a null character.
    void report(const SceneNode* node, std::string_view field, std::string_view what) {
        std::printf("%s: %s: %.*s: %.*s\n", scene.c_str(), node ? node->path().c_str() : "(scene)",
                    int(field.size()), field.data(), int(what.size()), what.data());
        ++count;
    }
};

// Depth first, each parent before its children. This order decides which node `named` and
// `carrier` return when several match.
void collect(SceneNode& node, std::vector<SceneNode*>& out) {
    out.push_back(&node);
    for (size_t i = 0; i < node.childCount(); ++i) collect(*node.child(i), out);
}

/// Every node of the scene, active or not: inactive vehicles and dialogs count too.
struct Tree {
    // Borrowed pointers into the loaded scene; they must not be used once another scene is loaded.
    std::vector<SceneNode*> nodes;
    // The first match in tree order, so a second node of the same name is not looked at.
    SceneNode* named(std::string_view name) const {
        for (SceneNode* n : nodes)
            if (n->name() == name) return n;
        return nullptr;
    }
    bool tagged(std::string_view tag) const {
        for (SceneNode* n : nodes)
            if (n->compareTag(tag)) return true;
        return false;
    }
    // The first node carrying a `T`, or null. The checks use it both to ask whether a scene uses a
    // component at all and to have a node to blame in the report.
    template <class T> const SceneNode* carrier() const {
        for (SceneNode* n : nodes)
            if (n->getComponent<T>()) return n;
        return nullptr;
    }
};

/// A name the components of `user` find at run time, and the component that node must carry.
template <class User> void needName(const Tree& tree, Problems& p, std::string_view name, std::string_view why,
                                    bool (*carries)(const SceneNode&) = nullptr) {
    // A scene without the component needs none of its names, so it passes. Only the first carrier
    // is used, which gives one report per missing name however many nodes depend on it.
    const SceneNode* user = tree.carrier<User>();
    if (!user) return;
    const SceneNode* target = tree.named(name);
    // A missing name is reported on the node that needs it, since there is no target to point at;
    // a target without the required component is reported itself. With `carries` left null,
    // existence is enough.
    if (!target) p.report(user, name, std::string("no node of this name (") + std::string(why) + ")");
    else if (carries && !carries(*target)) p.report(target, name, std::string("lacks what ") + std::string(why));
}

// Has the signature of the `carries` parameter, so `has<T>` can be passed straight to `needName`.
template <class T> bool has(const SceneNode& n) { return n.getComponent<T>() != nullptr; }

// Checks each vehicle in the tree, so several selectable ones in a scene are covered even while
// inactive.
void checkVehicles(const Tree& tree, Problems& p) {
    for (SceneNode* n : tree.nodes) {
        const CarController* car = n->getComponent<CarController>();
        if (!car) continue;
        bool driven = false;
        for (const AxleInfo& axle : car->axleInfos) driven = driven || axle.motor;
        if (!driven) p.report(n, "axleInfos", "no axle has motor set: the vehicle cannot drive");
        const auto& curve = car->engine.powerArray;
        // The curve's entries count as 1000 rpm apart starting at 0, so 7 entries reach 6000 rpm.
        // Fewer than two points span no range and count as 0.
        const float reach = curve.size() < 2 ? 0.0f : static_cast<float>(curve.size() - 1) * 1000.0f;
        // Equality is reported too: with a reach of 6000, a `maxRpm` of 5999 passes and 6000 does
        // not.
        if (car->engine.maxRpm >= reach)
            p.report(n, "engine.powerArray",
                     "covers " + std::to_string(int(reach)) + " rpm, short of maxRpm " +
                         std::to_string(int(car->engine.maxRpm)));
    }
}

// Holds the lookups by name and tag that scene components depend on. When a component starts to
// look up another node, its requirement belongs here.
void checkContract(const Tree& tree, Problems& p) {
    if (const SceneNode* level = tree.carrier<GameplayScript>()) {
        const SceneNode* checkpoints = tree.named("LightParent");
        if (!checkpoints) p.report(level, "LightParent", "no checkpoint parent of this name");
        // The null test in the condition skips the loop after a missing parent was reported. Only
        // direct children count as checkpoints, and each one needs its own handler.
        for (size_t i = 0; checkpoints && i < checkpoints->childCount(); ++i)
            if (!checkpoints->child(i)->getComponent<PointHandler>())
                p.report(checkpoints->child(i), "PointHandler", "missing: the checkpoint never advances the chain");
        for (std::string_view sound : {"LevelFailSound", "LevelCompleteSound"}) {
            const SceneNode* s = tree.named(sound);
            if (!s) p.report(level, sound, "no node of this name (the end-of-run sound)");
            else if (!s->getComponent<SoundEmitter>()) p.report(s, "SoundEmitter", "missing");
        }
    }
    // From here on, each line ties a component to a name it needs. The fourth argument is only the
    // wording of the report; the optional fifth is the actual test on the target.
    needName<CarController>(tree, p, "Gameplay Handler", "the vehicle reports its crash and finish there",
                            has<GameplayScript>);
    needName<ChangePointerDirectionScript>(tree, p, "PointerArrowParent", "the direction changer re-aims it",
                                           has<SmoothLookAt>);
    needName<FinalPositionScript>(tree, p, "HelpText", "the final bay shows it");
    needName<FinalPositionScript>(tree, p, "Main Camera", "the final bay stops the camera there");
    needName<LevelManager>(tree, p, "Main Camera", "vehicles are picked through it");
    needName<LevelSelectionScript>(tree, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<LevelSelectionScript>(tree, p, "buttonclick", "the click sound", has<SoundEmitter>);
    needName<LevelSelectionScriptScroll>(tree, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<LevelSelectionScriptScroll>(tree, p, "buttonclick", "the click sound", has<SoundEmitter>);
    needName<BusSelectionScriptNew>(tree, p, "Loading", "the loading overlay", has<ImageWidget>);
    needName<HorizontalScrollSnapTest>(tree, p, "Loading", "the loading overlay", has<ImageWidget>);
    // Needed only in scenes with a checkpoint handler; a single tagged node anywhere in the tree
    // satisfies it.
    if (const SceneNode* pass = tree.carrier<PointHandler>(); pass && !tree.tagged("Arrow"))
        p.report(pass, "Arrow", "no node with this tag: passing a checkpoint re-aims it");
    // The reverse of the vehicle check above: that one starts from the name and runs only with a
    // vehicle present, this one starts from the script and also catches it on a wrongly named
    // node.
    if (const SceneNode* level = tree.carrier<GameplayScript>(); level && level->name() != "Gameplay Handler")
        p.report(level, "GameplayScript", "must sit on the node named \"Gameplay Handler\"");
}

}  // namespace

// Exit codes: 0 when no problem was found, 1 for problems or a game that could not be created, 2
// for wrong arguments.
int main(int argc, char** argv) {
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // `--assets` as the last argument has no folder after it, so it falls through to the usage
        // message.
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: offroad-lint [--assets DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    // A data folder per process id keeps the lint away from a player's saved progress and apart
    // from other lints running at the same time.
    const auto dataDir = std::filesystem::temp_directory_path() / ("offroad-lint-" + std::to_string(::getpid()));
    options.dataDir = dataDir;
    std::string error;
    std::unique_ptr<Game> game = Game::create(options, error);
    if (!game) {
        std::fprintf(stderr, "offroad-lint: %s\n", error.c_str());
        return 1;
    }
    int problems = 0;
    const size_t scenes = game->assets().sceneCount();
    for (size_t i = 0; i < scenes; ++i) {
        Problems p{*game->assets().sceneName(int(i))};
        // A scene that fails to load counts as one problem, and the loop goes on, so one run
        // reports on the whole index.
        if (std::string failed = game->runtime().loadSceneNow(p.scene); !failed.empty()) {
            p.report(nullptr, "load", failed);
        } else if (Scene* scene = game->runtime().scene()) {
            // Built anew for each scene, because the node pointers belong to the scene just
            // loaded.
            Tree tree;
            collect(scene->root(), tree.nodes);
            checkVehicles(tree, p);
            checkContract(tree, p);
        }
        problems += p.count;
    }
    // The game is destroyed before its data folder is deleted, so nothing it writes while closing
    // can bring the folder back.
    game.reset();
    std::filesystem::remove_all(dataDir, ec);
    std::printf("offroad-lint: %zu scenes, %d problem%s\n", scenes, problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}
