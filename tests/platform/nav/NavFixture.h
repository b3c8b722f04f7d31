#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace navtest {

// A 40 m square of ground (top at y = 0) with a wall across its middle (x from -10 to 10,
// z from -0.25 to 0.25, 3 m high) and, in the far corner, a closed pen around (15, 0, 15)
// whose inside no agent can reach.
struct Yard {
    Yard() {
        engine::GameObject& ground = box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        ground.setTag("Ground");
        box("Wall", {0, 1.5f, 0}, {20, 3, 0.5f});
        box("Pen North", {15, 1, 18}, {6.5f, 2, 0.5f});
        box("Pen South", {15, 1, 12}, {6.5f, 2, 0.5f});
        box("Pen East", {18, 1, 15}, {0.5f, 2, 6.5f});
        box("Pen West", {12, 1, 15}, {0.5f, 2, 6.5f});
        surface = &runtime.createObject("Navigation").addComponent<engine::NavMeshSurface>();
    }

    engine::GameObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
        engine::GameObject& o = runtime.createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(size);
        o.addComponent<engine::BoxCollider>();
        return o;
    }

    engine::NavMeshAgent& agent(const std::string& name, engine::Vec3 at) {
        engine::GameObject& o = runtime.createObject(name);
        o.transform().setPosition(at);
        auto& a = o.addComponent<engine::NavMeshAgent>();
        a.radius = 0.4f;
        runtime.frame(1.0f / 60);
        return a;
    }

    engine::NavMesh& mesh() { return engine::NavMesh::of(runtime); }

    engine::Runtime runtime;
    engine::NavMeshSurface* surface;
};

}  // namespace navtest
