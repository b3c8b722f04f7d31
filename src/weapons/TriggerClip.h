#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

class weaponselector;

// An ammunition pickup: the player walking into its trigger adds `ammo` to the reserve of
// weapon `weaponNumber`, hears the switch sound, and the pickup is gone.
class TriggerClip : public engine::Behaviour {
public:
    int weaponNumber = 0;
    int ammo = 0;
    engine::ObjectRef player;

protected:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<weaponselector> inventory;
    bool taken_ = false;
};
