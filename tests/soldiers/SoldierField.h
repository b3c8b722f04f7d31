#pragma once
#include <string>

#include "engine/GameObject.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/npc/NpcGun.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/kit/npc/PatrolRoute.h"
#include "platform/kit/player/PlayerRig.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/CapsuleCollider.h"
#include "soldiers/AI.h"

namespace soldier_test {

// A 60 m yard with a navigation mesh, the kit's player rig standing at its middle (facing +z),
// the roster on "NPC Manager", and soldiers made on demand: a body capsule on layer 13, an
// agent, the behaviour, a damage receiver and a gun. Walls added before `bake()` are walked
// around. Time runs at 60 frames a second.
struct SoldierField {
    SoldierField() {
        p.runtime.find("Floor")->setTag("Ground");
        roster = &p.runtime.createObject(engine::kit::NpcRoster::objectName).addComponent<engine::kit::NpcRoster>();
        surface = &p.runtime.createObject("Navigation").addComponent<engine::NavMeshSurface>();
        surface->size = {60, 10, 60};
    }

    // Builds the mesh and brings the player in; the level clock starts here.
    void bake() {
        surface->build();
        p.begin();
    }

    AI& soldier(const std::string& name, int faction, const engine::Vec3& at, float yaw,
                engine::Transform* parent = nullptr) {
        engine::GameObject& o = p.runtime.createObject(name, parent);
        o.setActive(false);
        o.setLayer(13);
        o.transform().setPositionAndRotation(at, engine::eulerDegrees({0, yaw, 0}));
        auto& body = o.addComponent<engine::CapsuleCollider>();
        body.center = {0, 0.9f, 0};
        body.height = 1.8f;
        body.radius = 0.3f;
        o.addComponent<engine::NavMeshAgent>().radius = 0.4f;
        AI& ai = o.addComponent<AI>();
        ai.factionNum = faction;
        ai.eyeHeight = 1.6f;
        auto& receiver = o.addComponent<engine::kit::DamageReceiver>();
        receiver.friendly = faction == 1;
        o.addComponent<engine::kit::NpcGun>().inaccuracy = 0;
        return ai;
    }
    AI& place(AI& ai) {
        ai.gameObject().setActive(true);
        return ai;
    }

    engine::kit::PatrolRoute& route(const std::string& name, std::initializer_list<engine::Vec3> points) {
        engine::GameObject& o = p.runtime.createObject(name);
        auto& r = o.addComponent<engine::kit::PatrolRoute>();
        int i = 0;
        for (const engine::Vec3& at : points) {
            engine::GameObject& w = p.runtime.createObject(name + " " + std::to_string(++i), &o.transform());
            w.transform().setPosition(at);
            r.wayPoints.emplace_back(&w);
        }
        return r;
    }

    double now() const { return p.runtime.time().timeExact(); }
    engine::Vec3 flat(const AI& ai) const {
        const engine::Vec3 at = ai.transform().position();
        return {at.x, 0, at.z};
    }

    kit_test::PlayerRig p;
    engine::kit::NpcRoster* roster;
    engine::NavMeshSurface* surface;
};

}  // namespace soldier_test
