/*
 * Keeps the GPU copy of each mesh in a map keyed by the mesh's address. get returns the stored
 * copy or uploads one, and purgeExpired drops entries whose asset has gone. Uploading and deleting
 * are GL calls, so the context must be current for them and for the destructor.
 */
#include "platform/render/GlMeshCache.h"

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/render/GlShaders.h"

namespace engine::render {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gpu] : entries_) release(gpu);
}

const GpuMesh& GlMeshCache::get(const AssetRef<Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // A matching address is not enough, because a new mesh may sit where a freed one was. The
        // old weak reference then locks to null, differs from the mesh asked for, and the entry is
        // replaced in place.
        if (it->second.source.lock() == mesh) return it->second;
        release(it->second);
        it->second = upload(mesh);
        return it->second;
    }
    return entries_.emplace(mesh.get(), upload(mesh)).first->second;
}

void GlMeshCache::purgeExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Records the vertex layout and index buffer in a new vertex array. It ends with no vertex array
// bound and with GL_ARRAY_BUFFER on the mesh's vertices, so callers must bind their own
// afterwards.
GpuMesh GlMeshCache::upload(const AssetRef<Mesh>& mesh) {
    GpuMesh gpu;
    gpu.source = mesh;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);

    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));

    // Instance attributes: enabled and stepped once per instance here; the backend points them
    // into its instance buffer for each batch.
    for (GLuint a = kAttrModel0; a <= kAttrEmission; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenBuffers(1, &gpu.indexBuffer);
    // The element buffer binding belongs to the vertex array, so it is made while that array is
    // bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // With at most 65535 vertices the highest valid index is 65534, so 16 bits hold them all at
    // half the memory. A mesh of 65536 vertices keeps 32-bit indices and the GpuMesh defaults of
    // GL_UNSIGNED_INT and 4 bytes.
    if (mesh->vertices.size() <= std::numeric_limits<std::uint16_t>::max()) {
        const std::vector<std::uint16_t> small(mesh->indices.begin(), mesh->indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_SHORT;
        gpu.indexSize = 2;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * 4), mesh->indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    return gpu;
}

void GlMeshCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

}  // namespace engine::render
