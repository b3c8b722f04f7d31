#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/FieldCodec.h"
#include "platform/render/Mesh.h"

namespace engine::render {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    GLsizei indexSize = 4;
    std::weak_ptr<const Mesh> source;
};

// Each mesh asset uploaded once, on its first draw, and kept while the asset lives. A mesh
// freed and another allocated at the same address is told apart by the weak reference.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GpuMesh& get(const AssetRef<Mesh>& mesh);
    // Frees the GPU copies of meshes nobody holds any more.
    void purgeExpired();
    size_t size() const { return entries_.size(); }

private:
    static GpuMesh upload(const AssetRef<Mesh>& mesh);
    static void release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries_;
};

}  // namespace engine::render
