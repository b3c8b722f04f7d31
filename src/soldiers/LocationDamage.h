#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/audio/AudioSource.h"

namespace engine {
class Rigidbody;
}

class AI;
class CharacterRagdollControll;

// One hit location of a soldier's body (head, chest, an arm...): it links the part's collider
// to the soldier (`AIComponent`, whom the player's use action commands) and to the ragdoll
// switch of the whole character. `damageMultiplier` scales the damage another soldier's round
// does here; `isHead` marks the head, where the player's shot is a headshot.
class LocationDamage : public engine::Behaviour {
public:
    engine::Ref<AI> AIComponent;
    float damageMultiplier = 1;
    float damageForce = 2.75f;  // the push a round gives the falling body here, per unit of damage
    engine::AssetRef<engine::AudioClip> headShot;
    bool headShotState = false;
    float sloMoKillChance = 0;
    float sloMoTime = 0.9f;
    engine::Ref<CharacterRagdollControll> RbControll;
    engine::Transform* myTransform = nullptr;  // own transform, taken on enable
    engine::Ref<engine::Rigidbody> thisRigidBody;
    bool AiComFalse = false;
    bool isHead = false;

    // What the kit calls when a soldier's round or an explosion reaches the part; the damage
    // itself goes through the soldier's damage receiver.
    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::GameObject* attacker, bool isPlayer, bool isExplosion);
    // The player shot a character that must not be shot: the level fails, the body drops.
    void Death();

protected:
    void onEnable() override;
};
