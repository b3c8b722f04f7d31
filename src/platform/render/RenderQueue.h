#pragma once
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace engine {
class RenderRegistry;
}

namespace engine::render {

// What one camera draws this frame: the visible submeshes of the enabled mesh renderers on
// the camera's layers, solid ones grouped by mesh into instanced batches, see-through ones
// after them from far to near. Its buffers are kept between frames, so a steady scene
// allocates nothing.
class RenderQueue {
public:
    void build(const ViewSetup& view, const RenderRegistry& registry);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    long long triangles() const { return triangles_; }
    int culled() const { return culled_; }

private:
    struct Item {
        const AssetRef<Mesh>* mesh;
        const Mat4* model;
        Material material;
        float distance;
        std::uint32_t submesh;
        bool transparent;
        bool mirrored;
    };

    std::vector<Item> items_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
    long long triangles_ = 0;
    int culled_ = 0;
};

}  // namespace engine::render
