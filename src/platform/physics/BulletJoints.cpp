#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

// The joints of a physics world: a cone-twist constraint per joint while both its bodies fall
// under physics.
namespace engine::physics_detail {

namespace {

const Slot* bodySlot(const Rigidbody* body) { return body ? body->slot() : nullptr; }

bool canHold(const Slot* a, const Slot* b) {
    return a && b && a != b && a->inBullet && b->inBullet && a->isDynamic() && b->isDynamic();
}

float radians(float degrees) {
    return glm::radians(std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) : 0.0f);
}

}  // namespace

void BulletScene::addJoint(CharacterJoint& joint) {
    if (joint.slot() >= 0) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint.setSlot(static_cast<int>(joints_.size()));
    joints_.push_back(std::move(record));
    ++bodyEpoch_;
}

void BulletScene::removeJoint(CharacterJoint& joint) {
    const int index = joint.slot();
    if (index < 0) return;
    releaseJoint(*joints_[static_cast<std::size_t>(index)]);
    joint.setSlot(-1);
    if (static_cast<std::size_t>(index) + 1 != joints_.size()) {
        std::swap(joints_[static_cast<std::size_t>(index)], joints_.back());
        joints_[static_cast<std::size_t>(index)]->joint->setSlot(index);
    }
    joints_.pop_back();
    ++bodyEpoch_;
}

void BulletScene::releaseJoint(JointRecord& record) {
    if (record.constraint) {
        world_->removeConstraint(record.constraint.get());
        record.constraint.reset();
    }
    record.a = record.b = nullptr;
    record.joint->setHolding(false);
}

void BulletScene::releaseJoints(const Slot& slot) {
    for (auto& record : joints_)
        if (record->constraint && (record->a == &slot || record->b == &slot)) releaseJoint(*record);
}

void BulletScene::updateJoints() {
    if (jointsSeenAt_ == bodyEpoch_) return;
    jointsSeenAt_ = bodyEpoch_;
    for (auto& record : joints_) {
        CharacterJoint& joint = *record->joint;
        const Slot* a = bodySlot(joint.getComponent<Rigidbody>());
        const Slot* b = bodySlot(joint.connectedBody.get());
        const bool wanted = canHold(a, b);
        if (record->constraint && (!wanted || record->a != a || record->b != b)) releaseJoint(*record);
        if (!wanted || record->constraint) continue;

        const Transform& t = joint.transform();
        const Vec3 axisLocal = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : Vec3(0, 1, 0);
        const btVector3 axis = toBt(glm::normalize(t.rotation() * axisLocal));
        // Bullet twists about the frame's X axis.
        const btTransform frame(shortestArcQuat(btVector3(1, 0, 0), axis), toBt(t.transformPoint(joint.anchor)));
        btRigidBody& bodyA = *a->body();
        btRigidBody& bodyB = *b->body();
        record->constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, bodyA.getWorldTransform().inverse() * frame,
                                                                     bodyB.getWorldTransform().inverse() * frame);
        const float swing = radians(joint.swingLimit);
        record->constraint->setLimit(swing, swing, radians(joint.twistLimit));
        world_->addConstraint(record->constraint.get(), true);
        record->a = a;
        record->b = b;
        joint.setHolding(true);
    }
}

}  // namespace engine::physics_detail
