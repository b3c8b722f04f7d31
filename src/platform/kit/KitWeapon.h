#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/KitLayers.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene_io/Prefab.h"

namespace engine::kit {

// The effect a shot leaves on a surface of one tag (sparks on "metal", splinters on "wood").
struct SurfaceEffect {
    std::string tag;
    AssetRef<Prefab> effect;

    static void describe(FieldList<SurfaceEffect>& f) { f.field("tag", &SurfaceEffect::tag).field("effect", &SurfaceEffect::effect); }
};

// One weapon of the player's kit. `ammo` is the spare rounds carried, `bulletsLeft` the rounds
// in the magazine and `bulletsToReload` the magazine's size; a weapon starts with a full
// magazine unless its scene data says otherwise.
//
// A shot leaves `view` (the player's camera; the weapon itself when unset) along its forward
// axis, scattered inside a cone of `spread` degrees, and reaches `range`. A hit on the target
// layer goes to what the game registered in ShotReceivers; anywhere else it leaves a copy of
// `impact` at the point, plays the effect listed for the struck object's tag there (an
// untagged surface takes the "Untagged" entry, a tag without an entry none) and pushes a rigid
// body it hit. Each shot shows `muzzleFlash` for a moment; its particles play as it shows.
class KitWeapon : public Behaviour {
public:
    static constexpr int targetLayer = 13;

    int ammo = 0;
    int bulletsLeft = 10;
    int bulletsToReload = 10;
    ObjectRef view;
    float range = 300;
    float spread = 0.5f;        // degrees from the aim, at most
    float fireInterval = 0.15f; // seconds from one shot to the next
    float reloadDuration = 1.5f;
    float readyTime = 0.3f;     // seconds after being brought out before it aims
    float recoil = 1;           // degrees the view kicks up per shot from the hip
    float hitForce = 2;         // impulse given to a rigid body hit outside the target layer
    std::vector<int> ignoredLayers{2, kRagdollLayer};  // layers shots pass through (the player's own, fallen bodies)
    bool silentShots = false;   // shots nobody hears
    bool imageZoom = false;     // aiming shows the scope picture instead of the weapon
    ObjectRef impact;
    float impactLifetime = 4;
    // The weapon's sounds, played on `audioSource` (the weapon's own when unset): each shot at a
    // slightly varied pitch, a dry click when fired with no round left anywhere, the reload.
    Ref<AudioSource> audioSource;
    AssetRef<AudioClip> fireSound;
    AssetRef<AudioClip> emptySound;
    AssetRef<AudioClip> reloadSound;
    ObjectRef muzzleFlash;
    std::vector<SurfaceEffect> surfaceEffects;

    // Neither a round in the magazine nor a spare one.
    bool outOfRounds() const { return ammo <= 0 && bulletsLeft <= 0; }

    // Fires one shot now if the weapon can: it is out and ready, not reloading, past its fire
    // interval and has a round in the magazine. An empty magazine starts a reload instead.
    void awake() override;
    bool fire();
    // Refills the magazine from the spare rounds after `reloadDuration`; nothing when it is
    // full, there are no spare rounds or a reload is already running.
    void reload();
    bool isReloading() const { return reloading_; }
    bool canFire() const;
    // Game time of the latest shot; -infinity before the first.
    double shotStartTime() const { return shotStart_; }
    // Game time of the latest shot that something on the target layer took, and what took it;
    // -infinity before the first.
    double targetHitTime() const { return targetHit_; }
    GameObject* targetHitObject() const { return targetHitObject_.get(); }
    // What that shot did (a soldier felled, by a headshot or not).
    ShotOutcome targetHitOutcome() const { return targetHitOutcome_; }

protected:
    void onDisable() override;

private:
    Routine reloading();
    Vec3 aimDirection(const Transform& from);
    // The nearest hit a shot stops at: anything solid, and triggers on the target layer only.
    const RaycastHit* firstStop() const;
    void resolve(const RaycastHit& hit, const Vec3& direction);
    void leaveImpact(const RaycastHit& hit);
    void playSound(const AssetRef<AudioClip>& clip, float pitch = 1);
    void playSurfaceEffect(const RaycastHit& hit, const std::string& tag);
    void flashMuzzle();
    Routine hidingFlash();

    double shotStart_ = -std::numeric_limits<double>::infinity();
    double targetHit_ = -std::numeric_limits<double>::infinity();
    ObjectRef targetHitObject_;
    ShotOutcome targetHitOutcome_ = ShotOutcome::None;
    double nextShot_ = 0;
    bool reloading_ = false;
    double nextDryClick_ = 0;
    RoutineHandle flash_;
    std::vector<RaycastHit> hits_;  // kept between shots, so a shot allocates nothing
};

}  // namespace engine::kit
