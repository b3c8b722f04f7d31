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
// bone and, at the release, lets it fly forward with a spin and gives it a collider so that
// shots and the ground can reach it.
class BottleThrow : public engine::Behaviour {
public:
    static constexpr int templatesUsed = 4;
    static constexpr float throwForce = 20000;
    static constexpr float throwTorque = 550;
    static constexpr float releasedScale = 0.5f;

    engine::ObjectRef parentBone;
    std::vector<engine::AssetRef<engine::Prefab>> bottleTemplates;
    float bottleRotation = 0;   // not read
    engine::ObjectRef Bottleobj;
    int bottleIndex = 0;        // not read
    bool throwBottle = false;   // set at each release; not read

    // Animation event.
    void PickUpBottle();
    void ReleaseTheBottle();

private:
    std::shared_ptr<const engine::CollisionMesh> hullOf(engine::GameObject& bottle);

    std::vector<std::pair<std::shared_ptr<const engine::Mesh>, std::shared_ptr<const engine::CollisionMesh>>> hulls_;
};
