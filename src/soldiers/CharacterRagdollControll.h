#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

// Switches a whole character between its animated pose (every body kinematic, moved by the
// animator) and a limp ragdoll (animator off, bodies falling under physics). The wanted mode is
// `ragdollActive`; `ragdollState` marks whether the switch for it is still to be made, so the
// change happens once, in the frame after it was asked for. A character with one rigid body or
// none never changes mode.
//
// Going limp, the body starts from the pose it stood in, its legs give way, it takes the push
// of the hit that felled it, and its parts move to the ragdoll layer, where shots and sight pass
// through them. Lying still, it is put to sleep.
class CharacterRagdollControll : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    engine::Ref<engine::Animator> animator;  // the character's animator; the one on this object when unset
    float pushScale = 1;                     // scales the pushes the body takes as it falls
    // A body that has lain for `settleTime` seconds with no part faster than `settleSpeed`
    // (metres per second) is put to sleep: joints and ground otherwise keep a limb trembling.
    float settleTime = 2.5f;
    float settleSpeed = 0.35f;
    float collapseSpeed = 1.2f;  // metres per second the knees give way with as the body goes limp

    // The player shot the character: the level fails, the body drops.
    void Death();
    // The body drops, pushed at `point` by `impulse` (newton-seconds) on the part nearest to it.
    void drop(const engine::Vec3& point, const engine::Vec3& impulse);
    // The body drops, pushed along the latest hit its soldier took (bound to the damage
    // receiver's death in the soldier prefabs).
    void DropFromLastHit();

    bool limp() const { return ragdollActive && !ragdollState; }
    bool settled() const { return settled_; }

    // Finds the bodies and keeps the parts of this one body from colliding with one another
    // (they overlap at the joints); a level calls it while it loads for the soldiers of its
    // waves, the first enable does it otherwise.
    void PrepareForPlay();

protected:
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

private:
    void collectBodies();
    void goAnimated();
    void goLimp();
    void settle();
    void collapse();
    engine::Rigidbody* nearestBody(const engine::Vec3& point) const;

    std::vector<engine::Rigidbody*> found_;  // kept, so enabling again allocates nothing
    bool prepared_ = false;
    bool settled_ = false;
    double limpSince_ = 0;
    engine::Vec3 pushPoint_{0};
    engine::Vec3 pushImpulse_{0};
    bool pushPending_ = false;
    bool collapsePending_ = false;
};
