/*
 * Copies mesh data into GL buffers, records their layout in a vertex array and draws from it
 * whole, instanced or in ranges. upload() comes first, then setInstanceLayout() if the mesh is
 * instanced, then the draw calls. An index count of 0 marks an empty mesh, which the draw calls
 * skip. A GL context must be current for all of this, including destruction.
 */
#include "desktop/GpuMesh.h"

#include <cstddef>

#include <GL/glew.h>

GpuMesh::~GpuMesh() { release(); }

void GpuMesh::release() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
}

void GpuMesh::upload(const MeshData& data) {
    // The old vertex array goes too, and with it any instance layout, so setInstanceLayout() has
    // to be called again after a new upload.
    release();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so the array must be bound
    // before this and unbound before any other index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 4, offsetof(MeshVertex, color));
    attrib(3, 2, offsetof(MeshVertex, uv));
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(data.indices.size());
}

// Sizes {4, 3} make a stride of 7 floats, 28 bytes, with the second attribute at byte 16. The
// buffer stays the caller's: release() does not delete it.
void GpuMesh::setInstanceLayout(uint32_t buffer, int firstLocation, std::initializer_list<int> sizes) {
    int stride = 0;
    for (int s : sizes) stride += s;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    int offset = 0;
    auto loc = static_cast<GLuint>(firstLocation);
    for (int s : sizes) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, s, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
        offset += s;
        ++loc;
    }
    glBindVertexArray(0);
}

void GpuMesh::draw() const {
    if (!indexCount_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawInstanced(int count) const {
    if (!indexCount_ || count <= 0) return;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

// Indices are 4 bytes wide, so a range starting at index 300 has the byte offset 1200.
void GpuMesh::drawRanges(const int* counts, const void* const* offsets, int ranges) const {
    if (!indexCount_ || ranges <= 0) return;
    glBindVertexArray(vao_);
    glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
}
