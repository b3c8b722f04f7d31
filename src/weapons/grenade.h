#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/scene_io/Prefab.h"

// A thrown grenade: it goes off when its fuse ends or, sooner, once enough damage has reached it.
class grenade : public engine::Behaviour {
public:
    engine::AssetRef<engine::Prefab> explosion;
    float waitTime = 2;
    float hitpoints = 50;

    void Damage(float damage);
    bool exploded() const { return exploded_; }

protected:
    void start() override;
    void update() override;

private:
    engine::Routine fuse();
    void explode();

    bool exploded_ = false;
};
