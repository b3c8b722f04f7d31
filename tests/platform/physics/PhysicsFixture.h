#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

constexpr float kStep = 0.02f;  // one frame, one fixed step

// A runtime with its physics world installed and helpers for the usual bodies. Objects are
// built inactive and switched on once their fields are set, as the scene loader does.
class PhysicsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(runtime);

    void run(float seconds) { runtime.advance(static_cast<int>(seconds / kStep + 0.5f), kStep); }

    engine::GameObject& inactive(const std::string& name, const engine::Vec3& position, int layer = 0) {
        engine::GameObject& o = runtime.createObject(name);
        o.setActive(false);
        o.setLayer(layer);
        o.transform().setPosition(position);
        return o;
    }

    engine::GameObject& staticBox(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                  int layer = 0) {
        engine::GameObject& o = inactive(name, position, layer);
        o.addComponent<engine::BoxCollider>().size = size;
        o.setActive(true);
        return o;
    }

    // A floor whose top face is at y = 0.
    engine::GameObject& ground(const std::string& tag = "Ground") {
        engine::GameObject& g = staticBox("ground", {0, -0.5f, 0}, {40, 1, 40});
        g.setTag(tag);
        return g;
    }

    engine::GameObject& ball(const std::string& name, const engine::Vec3& position, float radius = 0.5f,
                             int layer = 0) {
        engine::GameObject& o = inactive(name, position, layer);
        o.addComponent<engine::SphereCollider>().radius = radius;
        o.addComponent<engine::Rigidbody>();
        o.setActive(true);
        return o;
    }

    static engine::Rigidbody& body(engine::GameObject& o) { return *o.getComponent<engine::Rigidbody>(); }
    static engine::Collider& collider(engine::GameObject& o) { return *o.getComponent<engine::Collider>(); }
};

}  // namespace physics_test
