#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine::kit {

class NpcSoldier;

// A soldier's rifle. `Fire()` fires at most one shot, toward the soldier's
// `lastVisibleTargetPosition` from `muzzle` (the soldier's eye when unset), turned off the
// line by up to `inaccuracy` degrees, as a ray against the soldier's `searchMask` and its
// target's layer that passes through the soldier's own colliders. What it hits first takes `damage`: the player's vitals,
// or another soldier's damage receiver. A call fires nothing while reloading or before
// `fireInterval` has passed since the previous shot; the shot that empties the magazine starts a
// reload of `reloadTime`. Each shot flashes `muzzleFlash`, draws `tracer` (the gun's one copy of it, shown
// for `tracerTime`, stretched along the shot) and plays `fireSound`.
class NpcGun : public Behaviour {
public:
    float damage = 12;
    float fireInterval = 0.5f;
    int bulletsPerClip = 8;
    int bulletsLeft = 8;
    float reloadTime = 2.5f;
    float inaccuracy = 2.5f;  // degrees
    float range = 120;
    ObjectRef muzzle;
    ObjectRef muzzleFlash;
    ObjectRef tracer;
    float tracerTime = 0.06f;
    Ref<AudioSource> audioSource;
    AssetRef<AudioClip> fireSound;
    AssetRef<AudioClip> reloadSound;
    Ref<NpcSoldier> soldier;  // the soldier on the same object when unset

    bool Fire();
    // While the level loads: frames for its reload and flash, handed back when it comes up.
    void PrepareForPlay();
    bool isReloading() const { return reloading_; }
    // Where the latest shot went: from, to and whether it struck anything.
    Vec3 lastShotFrom() const { return shotFrom_; }
    Vec3 lastShotTo() const { return shotTo_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    NpcSoldier* own();
    Vec3 aimWithInaccuracy(const Vec3& direction);
    void strike(const RaycastHit& hit, const Vec3& from, const Vec3& direction);
    void showShot(const Vec3& from, const Vec3& to);
    Routine reloading();
    Routine hidingFlash();
    Routine hidingTracer();
    GameObject& tracerLine();

    double lastShot_ = -1e9;
    bool reloading_ = false;
    Vec3 shotFrom_{0};
    Vec3 shotTo_{0};
    std::vector<RaycastHit> hits_;
    RoutineHandle flash_;
    RoutineHandle tracerHide_;
    ObjectRef tracerCopy_;
    std::vector<Routine> warm_;
};

}  // namespace engine::kit
