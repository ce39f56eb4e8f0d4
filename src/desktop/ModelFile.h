#pragma once
// Reads a model file (glTF 2.0 binary, .glb) into meshes by node name, on the CPU. Each
// node's primitives become one mesh: the material's base colour goes into the vertex colour
// (darkened for metal) and its roughness into the colour's alpha, since the 3D view draws
// one colour per vertex. glTF is right-handed; the game's frame is left-handed, so x is
// mirrored and the winding turned back.

#include <string>
#include <vector>

#include "desktop/MeshBuilder.h"

struct ModelNode {
    std::string name;
    MeshData mesh;
    float radius = 0;  ///< of a sphere round the node's origin holding every vertex
};

/// Parses `size` bytes of a .glb. Empty on success, else what is wrong in one line. Nothing
/// outside the bytes is read: buffers and images must be inside the file.
std::string parseModel(const unsigned char* data, size_t size, std::vector<ModelNode>& nodes);
/// Reads the file (a regular file of at most 16 MiB) and parses it; empty or one line.
std::string readModelFile(const std::string& path, std::vector<ModelNode>& nodes);
