#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` edge lengths around `center`, in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 size{1};

    ColliderShape shape() const override;
};

}  // namespace engine
