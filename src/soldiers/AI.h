#pragma once
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/audio/AudioClip.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class DebugLines;
class NavMeshAgent;
namespace kit {
class DamageReceiver;
class KitWeapon;
class NpcGun;
class NpcRoster;
class PlayerMotor;
class WeaponRack;
}  // namespace kit
}  // namespace engine

// One soldier's mind: it stands watch at its post or walks a patrol route, notices the player
// or a hostile soldier by sight or hearing, closes in, turns and shoots, gives up on a target
// lost for a while, and (on the player's side) follows or stays on the player's command.
// Decisions run every 0.3 s as routines; only turning, footsteps and the model's yaw run per
// frame. Enemies and friendlies are the same component with another faction number.
class AI : public engine::kit::NpcSoldier {
public:
    engine::ObjectRef playerObj;
    engine::ObjectRef weaponObj;
    engine::Ref<engine::kit::PlayerMotor> playerMotor;
    engine::Ref<engine::kit::NpcGun> npcGun;
    engine::Ref<engine::kit::WeaponRack> weaponRack;
    engine::Ref<engine::kit::KitWeapon> currentWeapon;
    engine::Ref<engine::kit::DamageReceiver> damageReceiver;
    engine::Ref<engine::kit::NpcRoster> roster;
    engine::Ref<engine::NavMeshAgent> agent;
    std::vector<engine::Ref<engine::Collider>> colliders;
    bool collisionState = false;
    engine::Ref<engine::Animator> AnimatorComponent;
    engine::ObjectRef objectWithAnims;  // the visible model; the soldier itself when unset

    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float speedAmt = 1;
    double lastRunTime = 0;
    float idleYaw = 0;
    float movingYaw = 0;
    float yawAmt = 0;

    bool patrolOnce = false;
    engine::ObjectRef curWayPoint;
    bool animInit = false;
    bool animInitialized = false;
    double commandedTime = -16;
    double talkedTime = 0;
    bool countBackwards = false;
    float pickNextDestDist = 2.5f;
    double spawnTime = -16;

    // Voice and footsteps.
    float vocalVol = 0.7f;
    engine::AssetRef<engine::AudioClip> stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2;
    engine::AssetRef<engine::AudioClip> jokeFx, jokeFx2;
    int jokeActivate = 33;
    double jokePlaying = -16;
    int jokeCount = 0;
    std::vector<engine::AssetRef<engine::AudioClip>> tauntSnds;
    bool cancelAttackTaunt = false;
    double lastTauntTime = -16;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<engine::AssetRef<engine::AudioClip>> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    engine::Ref<engine::AudioSource> vocalFx;
    engine::Ref<engine::AudioSource> footstepsFx;
    std::vector<engine::AssetRef<engine::AudioClip>> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    float stepInterval = -1;  // seconds between footsteps; -1 standing

    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    float attackRangeAmt = 30;
    static constexpr float shootAngle = 3;
    float delayShootTime = 0.35f;
    bool drawDebugGizmos = false;

    engine::Vec3 upVec{0, 1, 0};
    bool targetVisible = false;
    engine::Vec3 targetPos{0};
    bool attackFinished = true;
    bool turning = false;
    float targetDistance = 0;
    engine::Vec3 targetDirection{0};
    std::vector<engine::RaycastHit> hits;
    bool sightBlocked = false;
    bool pursueTarget = false;
    double timeout = 0;
    bool heardTarget = false;
    engine::RaycastHit attackHit;

    // Called by a spawn point, or on enable when not spawned: takes up the mode that fits.
    void SpawnNPC() override;
    // The player's use action on this soldier: follow or stay.
    void CommandNPC();
    void GoToPosition(const engine::Vec3& position, bool runToPos);
    void ChangeFaction(int factionChange);
    engine::Routine RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    bool speakMoveOrder() override;

    // Called while the level loads, the wave still asleep: one frame of each routine and room
    // for them in the scheduler, handed back when the soldier comes up, so its first fight
    // allocates nothing.
    void PrepareForPlay();

    // The sight and hearing test, run by every look-around step and attack cycle.
    void CanSeeTarget();

    // The routines, public so tests and the overlay can tell what a soldier is doing.
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    engine::Routine PlayFootSteps();
    engine::Routine UpdateModelYaw();

    enum class Mode { Idle, Watching, Patrolling, Attacking };
    Mode mode() const { return mode_; }
    // When this soldier's decision cycles fall within the 0.3 s beat (so a wave does not think
    // in one frame).
    float cyclePhase() const { return phase_; }
    // Its gizmos in the developer overlay.
    void drawGizmos(engine::DebugLines& lines) const;
    // Look-around steps taken so far (the developer overlay shows who is thinking).
    int decisionCount() const { return decisions_; }

protected:
    void onEnable() override;
    void start() override;

private:
    // Movement primitives.
    void TravelToPoint(const engine::Vec3& position);
    void SetSpeed(float speed);
    void stopMoving();
    void InitializeAnim();
    void SearchTarget();
    engine::ObjectRef PickNextWaypoint(int curWaypointNumber);

    // Steps shared by the watch and patrol cycles; true when an attack should start.
    bool lookAround();
    void movementStep();
    void followStep();

    // Perception.
    bool checkPlayer(double now);
    void look(double now);

    // Voice.
    void prepareVoice();
    void playVoice(const engine::AssetRef<engine::AudioClip>& clip);
    void tauntAndAlert();
    void answer(const engine::AssetRef<engine::AudioClip>& first, const engine::AssetRef<engine::AudioClip>& second);
    void countJoke();
    bool jokeIsPlaying() const;

    void findPlayer();
    void setAnimState(int state);
    double now() const;
    float cycle();  // the 0.3 s wait, stretched once by the soldier's phase
    bool isPlayerTarget() const;
    bool isLeanTarget() const;
    bool soldierTargetAlive() const;
    engine::GameObject* leanPoint() const;

    engine::Routine spawnOncePlaced();

    std::vector<engine::Routine> warm_;
    Mode mode_ = Mode::Idle;
    bool placeTried_ = false;
    float phase_ = 0;
    float pendingPhase_ = 0;
    bool phased_ = false;
    int decisions_ = 0;
    bool firstStart_ = true;
};
