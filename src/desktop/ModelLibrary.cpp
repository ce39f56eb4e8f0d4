/*
 * Maps a file and node name to the batch that draws it, loading a file through readModelFile when
 * it is first asked for and adding all its meshes to the shared MeshBatches. Failures are
 * remembered as well as successes, so a bad file is neither read nor logged again by find.
 * findRecoloured builds on find and keeps its own cache for each hue.
 */
#include "desktop/ModelLibrary.h"

#include <vector>

#include "desktop/MeshBatches.h"
#include "desktop/ModelFile.h"
#include "desktop/SafeColours.h"
#include "engine/core/AssetLibrary.h"
#include "platform/Log.h"

ModelLibrary::ModelLibrary(std::filesystem::path folder, MeshBatches& batches) : folder_(std::move(folder)), batches_(batches) {}

int ModelLibrary::find(std::string_view file, std::string_view node) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        // The entry goes in before the read. If that fails and yields no nodes, the empty map
        // stays behind and later calls go straight to -1.
        it = files_.emplace(std::string(file), std::map<std::string, int, std::less<>>{}).first;
        std::vector<ModelNode> nodes;
        // The name is checked before it is joined to the folder, so a refused name never reaches
        // the file system.
        std::string error = AssetLibrary::isSafeName(file) ? readModelFile((folder_ / std::string(file)).string(), nodes)
                                                           : "is not a plain file name in the models folder";
        if (!error.empty()) {
            ++failures_;
            logWarning("models/", file, ": ", error, "; drawn as stand-in shapes");
        }
        for (const ModelNode& n : nodes) it->second.emplace(n.name, batches_.addMesh(n.mesh, n.radius));
    }
    auto found = it->second.find(node);
    if (found != it->second.end()) return found->second;
    // An empty map belongs to a file already reported, so its nodes aren't reported one by one.
    if (!it->second.empty()) {
        std::string key = std::string(file) + "#" + std::string(node);
        if (missingNodes_.insert(key).second) {
            ++failures_;
            logWarning("models/", file, ": no node \"", node, "\"; drawn as its stand-in shape");
        }
    }
    return -1;
}

int ModelLibrary::findRecoloured(std::string_view file, std::string_view node, Color hue) {
    // to_string writes six decimals, so hues that differ by less than that share a batch. The
    // hue's alpha isn't part of the key.
    std::string key = std::string(file) + "#" + std::string(node) + "#" + std::to_string(hue.r) + "," +
                      std::to_string(hue.g) + "," + std::to_string(hue.b);
    if (auto it = recoloured_.find(key); it != recoloured_.end()) return it->second;
    // Comes first because it checks the file name and logs any problem; a result of 0 or more
    // means the path below is fit to read again.
    int batch = find(file, node);
    if (batch >= 0) {
        // Read again rather than keep every model's vertices for the few that get a second look.
        std::vector<ModelNode> nodes;
        // The result is ignored: if this second read doesn't find the node, `batch` still holds
        // the one in the model's own colours.
        readModelFile((folder_ / std::string(file)).string(), nodes);
        for (const ModelNode& n : nodes)
            if (n.name == node) batch = batches_.addMesh(recoloured(n.mesh, hue), n.radius);
    }
    // A -1 is stored too, so a missing model is looked up only once for each hue.
    recoloured_.emplace(std::move(key), batch);
    return batch;
}
