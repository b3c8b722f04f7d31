#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/scene_io/Prefab.h"

namespace engine {
struct CollisionMesh;
class Mesh;
}  // namespace engine

// The thrower's hand: it takes a new bottle from one of its first four templates into the hand
// bone and, at the release, lets it fly forward with a spin and switches on its collider so that
// shots and the ground can reach it, and its shot volume, if it has one, so that a shot close by
// breaks it too. The bottles are built while the level loads and wait asleep
// in the hand, so a throw in play builds nothing; only a thrower that has used up its stock of one
// template builds another copy on the spot.
class BottleThrow : public engine::Behaviour {
public:
    static constexpr int templatesUsed = 4;
    static constexpr float throwForce = 20000;
    static constexpr float throwTorque = 550;
    static constexpr float releasedScale = 0.5f;
    // More than a bottle level throws of one template before it is won or lost.
    static constexpr int preparedPerTemplate = 6;

    engine::ObjectRef parentBone;
    std::vector<engine::AssetRef<engine::Prefab>> bottleTemplates;
    float bottleRotation = 0;   // not read
    engine::ObjectRef Bottleobj;
    int bottleIndex = 0;        // not read
    bool throwBottle = false;   // set at each release; not read

    // Animation event.
    void PickUpBottle();
    void ReleaseTheBottle();
    // Called by the level at load: builds the bottles this thrower will pick up.
    void PrepareForPlay();

private:
    engine::Transform& hand();
    engine::GameObject& build(const engine::Prefab& bottleTemplate, engine::Transform& parent);
    std::shared_ptr<const engine::CollisionMesh> hullOf(engine::GameObject& bottle);

    // Per template, the asleep bottles still to be picked up, taken from the back.
    std::vector<std::vector<engine::ObjectRef>> prepared_;

    std::vector<std::pair<std::shared_ptr<const engine::Mesh>, std::shared_ptr<const engine::CollisionMesh>>> hulls_;
};
