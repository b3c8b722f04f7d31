#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace engine
