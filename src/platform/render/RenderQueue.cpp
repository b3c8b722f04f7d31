/*
 * Turns the registered mesh renderers into the instances and draw batches of one view. Build drops
 * what the camera cannot see, makes an item for each visible submesh, sorts the items, then writes
 * one instance per item and merges neighbours that can share a draw. The merge compares only with
 * the last batch, so it relies on the sort order.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <array>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace engine::render {
namespace {

// The six planes of a GL clip volume, pointing inward.
class Frustum {
public:
    explicit Frustum(const Mat4& m) {
        // GLM stores matrices by column, so a row has to be gathered across the four columns.
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // A point is inside when -w <= x <= w, and likewise for y and z, so each sum or difference
        // with the w row is one plane.
        planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Unit normals make the plane result a distance that can be compared with a radius.
        for (Vec4& p : planes_) p /= glm::length(Vec3(p));
    }
    bool touchesSphere(const Vec3& c, float radius) const {
        for (const Vec4& p : planes_)
            if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
        return true;
    }

private:
    std::array<Vec4, 6> planes_;
};

float largestScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

void RenderQueue::build(const ViewSetup& view, const RenderRegistry& registry) {
    items_.clear();
    instances_.clear();
    batches_.clear();
    triangles_ = 0;
    culled_ = 0;

    const Frustum frustum(view.viewProjection);
    for (const MeshRenderer* r : registry.renderers()) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || !view.camera->drawsLayer(r->gameObject().layer())) continue;
        const Mat4& model = r->transform().localToWorld();
        const Vec3 centre(model * Vec4(mesh->bounds.center(), 1));
        if (!frustum.touchesSphere(centre, mesh->bounds.radius() * largestScale(model))) {
            ++culled_;
            continue;
        }
        const float distance = glm::distance(centre, view.position);
        // A negative determinant means the transform mirrors the mesh and reverses its winding, so
        // such items are kept in separate batches.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
            if (mesh->submeshes[s].indexCount == 0) continue;
            const Material material = r->materialFor(s);
            if (material.color.a <= 0) continue;
            items_.push_back({&r->mesh, &model, material, distance, static_cast<std::uint32_t>(s),
                              material.color.a < 1, mirrored});
        }
    }

    // Opaque items come first, grouped by mesh, submesh and mirroring so that equal ones are
    // adjacent. Transparent ones follow from far to near for blending.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.distance > b.distance;
        const Mesh* ma = a.mesh->get();
        const Mesh* mb = b.mesh->get();
        if (ma != mb) return std::less<const Mesh*>()(ma, mb);
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.mirrored < b.mirrored;
    });

    for (const Item& item : items_) {
        const glm::mat3 m(*item.model);
        const float sign = item.mirrored ? -1.0f : 1.0f;
        InstanceData& inst = instances_.emplace_back();
        inst.model = *item.model;
        // These cross products equal the inverse transpose times the determinant, and the sign
        // undoes the flip of a mirrored model. No division is needed, but the resulting normals
        // are not unit length.
        inst.normal0 = glm::cross(m[1], m[2]) * sign;
        inst.normal1 = glm::cross(m[2], m[0]) * sign;
        inst.normal2 = glm::cross(m[0], m[1]) * sign;
        inst.color = Vec4(item.material.color.r, item.material.color.g, item.material.color.b, item.material.color.a);
        inst.emission = item.material.emission;

        const auto index = static_cast<std::uint32_t>(instances_.size() - 1);
        DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
        // Transparent items never join, which keeps their depth order. Three opaque copies of one
        // submesh become one batch with instanceCount 3, even if their colours differ, because
        // colour is stored per instance.
        const bool joins = last && !item.transparent && !last->transparent && last->mesh->get() == item.mesh->get() &&
                           last->submesh == item.submesh && last->mirrored == item.mirrored;
        if (joins) {
            ++last->instanceCount;
        } else {
            batches_.push_back({item.mesh, item.submesh, index, 1, item.transparent, item.mirrored});
        }
        triangles_ += item.mesh->get()->submeshes[item.submesh].indexCount / 3;
    }
}

}  // namespace engine::render
