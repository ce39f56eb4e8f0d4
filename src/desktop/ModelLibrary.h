#pragma once
// The models the scene names, read from the models folder the first time each file is
// named and kept for the session. A file that cannot be read is refused in one line naming
// it and what is wrong, once; its nodes are then drawn as their stand-in shapes.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Math.h"

class MeshBatches;

class ModelLibrary {
public:
    ModelLibrary(std::filesystem::path folder, MeshBatches& batches);

    /// The batch that draws `node` of `file`, or −1 (drawn as the stand-in). Allocates only
    /// the first time a file or a missing node is named.
    int find(std::string_view file, std::string_view node);
    /// As `find`, with the node's light colours turned to `hue` (its outline kept): a second
    /// look at the same model, built the first time it is asked for.
    int findRecoloured(std::string_view file, std::string_view node, Color hue);
    size_t failures() const { return failures_; }

private:
    std::filesystem::path folder_;
    MeshBatches& batches_;
    std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>> files_;
    std::map<std::string, int, std::less<>> recoloured_;  ///< "file#node#r,g,b": its batch
    std::set<std::string, std::less<>> missingNodes_;  ///< "file#node" already reported
    size_t failures_ = 0;
};
