#pragma once
#include <memory>

#include "platform/physics/Collider.h"

namespace engine {

// A collider from mesh data: its convex hull when `convex` is set, otherwise the triangles
// themselves, which only static colliders and kinematic bodies may use (a moving body falls
// back to the hull). Without mesh data of its own it asks the world's mesh source, which the
// renderer installs to hand over an object's visible mesh.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;

    ColliderShape shape() const override;

protected:
    void onEnable() override;
};

}  // namespace engine
