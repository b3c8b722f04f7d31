/*
 * Lookups from a hit or a contact to the object behind it. RaycastHit answers nullptr once its
 * collider is gone; Collision dereferences gameObject unchecked, so it must be set first.
 */
#include "platform/physics/PhysicsTypes.h"

#include "engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* o = gameObject();
    return o ? &o->transform() : nullptr;
}

Transform& Collision::transform() const { return gameObject->transform(); }
const std::string& Collision::tag() const { return gameObject->tag(); }
bool Collision::compareTag(std::string_view tag) const { return gameObject->compareTag(tag); }

}  // namespace engine
