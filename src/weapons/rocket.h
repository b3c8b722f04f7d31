#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/scene_io/Prefab.h"

// The launcher's projectile: driven along its own forward axis every frame, it leaves a copy
// of `explosion` where it first touches anything, and is gone after `waitTime` if it never does.
class rocket : public engine::Behaviour {
public:
    float speed = 100;
    engine::AssetRef<engine::Prefab> explosion;
    float waitTime = 5;

    bool exploded() const { return exploded_; }

protected:
    void awake() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    bool exploded_ = false;
};
