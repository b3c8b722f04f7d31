#include "platform/physics/CharacterJoint.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void CharacterJoint::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void CharacterJoint::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find(runtime())) world->remove(*this);
}

STEADY_REGISTER(CharacterJoint) {
    r.field("connectedBody", &CharacterJoint::connectedBody)
        .field("anchor", &CharacterJoint::anchor)
        .field("axis", &CharacterJoint::axis)
        .field("swingLimit", &CharacterJoint::swingLimit)
        .field("twistLimit", &CharacterJoint::twistLimit);
}

}  // namespace engine
