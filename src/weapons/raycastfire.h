#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene_io/Prefab.h"

// The weapon set's shot resolver, on the ray-origin object under the camera: a shot is
// `projectilecount` rays with spread from the object along its forward axis. A ray pushes the
// rigid body it strikes, sends "Damage" up from the struck object, and leaves the impact effect
// of the struck object's tag. The firearm being readied writes its own settings in.
class raycastfire : public engine::Behaviour {
public:
    using Template = engine::AssetRef<engine::Prefab>;

    float force = 500;
    float damage = 50;
    float range = 100;
    int mask = static_cast<int>(engine::kDefaultRaycastLayers);  // bit n: layer n can be hit
    int projectilecount = 1;
    float inaccuracy = 0.1f;
    Template impactnormal, impactconcrete, impactwood, impactblood, impactwater, impactmetal, impactglass,
        impactmelee, impactnodecal;

    // The fixed short ray of every melee blow.
    static constexpr float meleeSpread = 0.1f;
    static constexpr float meleeRange = 3;
    static constexpr float meleeForce = 500;
    static constexpr float meleeDamage = 50;

    void fire();
    void firebullet();
    void fireMelee();

private:
    struct Ray {
        float spread, length, push, damage;
        bool melee;
    };
    void cast(const Ray& ray);
    void leaveImpact(const engine::RaycastHit& hit, bool melee);
    void place(const Template& effect, const engine::RaycastHit& hit, bool attached);
};
