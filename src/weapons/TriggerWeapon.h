#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

class weaponselector;

// A weapon pickup: the player walking into its trigger may select weapon `weaponNumber` from
// then on; the switch sound plays and the pickup is gone.
class TriggerWeapon : public engine::Behaviour {
public:
    int weaponNumber = 0;
    engine::ObjectRef player;

protected:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<weaponselector> inventory;
    bool taken_ = false;
};
