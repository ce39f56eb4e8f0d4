#pragma once
// Geometry of what the renderer draws: the five primitive shapes at unit size (the node's
// scale sizes them) and the terrain from a height grid.
//
// Unit sizes: box 1 × 1 × 1; cylinder diameter 1, height 1 along y; sphere diameter 1;
// capsule diameter 1, total height 2 along y; plane 1 × 1 in x/z facing +y. All centred on
// the node. Triangles wind so that cross(b − a, c − a) points out of the surface.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Visuals.h"

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Color color{1, 1, 1, 1};  ///< per-vertex tint (terrain); white on primitives
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  ///< triangles
};

/// `segments` around the round shapes (cylinder, sphere, capsule); half as many rings.
MeshData buildPrimitive(MeshShape shape, int segments = 20);

/// What the ground is at a sample, for its look: the wild ground (coloured by height and
/// slope), a driven track, or the verge between them. The levels' own surface map can feed
/// the same ids later.
enum class GroundLook : uint8_t { Wild = 0, Track = 1, Verge = 2 };

/// A height grid of `columns` × `rows` samples, row-major along +z, `cellSize` apart, with
/// sample (0, 0) at `origin`. Vertex colours follow the look at each sample; the wild ground's
/// follows height and slope (sand, grass, dirt, rock). The colour's alpha is how much the
/// sample is track (0 … 1), which the terrain shader gives a finer, stonier grain.
struct HeightGrid {
    int columns = 0, rows = 0;
    float cellSizeX = 1, cellSizeZ = 1;  ///< m between samples
    Vec3 origin;                          ///< m, world position of sample (0, 0)
    const float* heights = nullptr;       ///< m, columns × rows values
    const GroundLook* looks = nullptr;    ///< columns × rows, or none: all wild
    const Color* surfaceTints = nullptr;  ///< columns × rows, the mapped surface's colour (alpha: weight), or none
    float height(int col, int row) const { return heights[row * columns + col]; }
};
MeshData buildTerrain(const HeightGrid& grid);

/// The terrain cut into square chunks, each drawable at three levels of detail (every
/// sample, every 2nd, every 4th), each level with its own vertices in one shared list. Each
/// chunk hangs a skirt below its edges, so where neighbours of different detail meet no gap
/// opens.
struct TerrainChunks {
    static constexpr int kLevels = 3;
    struct Range {
        uint32_t first = 0, count = 0;  ///< into `mesh.indices`
    };
    struct Chunk {
        Vec3 min, max;  ///< bounds in the grid's frame
        std::array<Range, kLevels> levels;
    };
    MeshData mesh;
    std::vector<Chunk> chunks;
};
TerrainChunks buildTerrainChunks(const HeightGrid& grid, int chunkCells, float skirtDepth);
