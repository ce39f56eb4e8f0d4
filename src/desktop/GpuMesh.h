#pragma once
// A mesh on the GPU: vertex and index buffers in a vertex array. Attributes: 0 position,
// 1 normal, 2 colour, 3 uv; per-instance attributes can follow from a shared buffer.

#include <cstdint>
#include <initializer_list>

#include "desktop/MeshBuilder.h"

class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data) { upload(data); }
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void upload(const MeshData& data);
    /// Feeds attributes `firstLocation`… once per instance from `buffer`, holding floats in
    /// groups of `sizes` (each 1 … 4) back to back.
    void setInstanceLayout(uint32_t buffer, int firstLocation, std::initializer_list<int> sizes);
    void draw() const;
    void drawInstanced(int count) const;
    /// Several index ranges in one call: `counts[i]` indices from byte offset `offsets[i]`.
    void drawRanges(const int* counts, const void* const* offsets, int ranges) const;
    bool empty() const { return indexCount_ == 0; }

private:
    void release();
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};
