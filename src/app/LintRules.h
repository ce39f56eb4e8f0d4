#pragma once
// offroad-lint's rules. A scene rule looks at one loaded scene (every node, active or not); the
// flow rule (LintFlow.h) plays the buttons of every scene to see where they lead. Each problem
// is one line, "scene: node: field: what is wrong".

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneNode.h"

struct LintProblems {
    std::string scene;
    int count = 0;
    void report(const SceneNode* node, std::string_view field, std::string_view what);
};

/// A loaded scene as the rules see it.
struct LintScene {
    std::vector<SceneNode*> nodes;                ///< every node, inactive ones too, in tree order
    const std::vector<std::string>* sceneNames;  ///< the scene index
    std::filesystem::path assetsDir;             ///< where the vehicle prefabs are measured from

    SceneNode* named(std::string_view name) const;
    bool tagged(std::string_view tag) const;
    template <class T> const SceneNode* carrier() const {
        for (SceneNode* n : nodes)
            if (n->getComponent<T>()) return n;
        return nullptr;
    }
    bool hasScene(std::string_view name) const;
};

struct LintRule {
    const char* name;  ///< what the rule guards, for --rules
    void (*check)(const LintScene&, LintProblems&);
    bool touchToo = false;  ///< also run on a phone build with the on-screen controls shown
};

/// Every scene rule, in the order their lines are printed.
std::span<const LintRule> lintRules();

/// Every node under `root`, itself first.
void collectNodes(SceneNode& root, std::vector<SceneNode*>& out);
