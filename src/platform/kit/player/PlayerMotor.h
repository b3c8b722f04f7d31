#pragma once
#include <limits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/kit/KitLayers.h"

namespace engine {
class CapsuleCollider;
class PhysicsWorld;
}

namespace engine::kit {

class InputState;
class LookSmoother;

enum class Stance { Standing, Crouching, Prone };

// The player's body: an upright capsule moved through the world by sweeps, once per frame, so
// it stops at any wall however thin and however long the frame. The object's position is the
// feet. It walks, sprints, crouches, goes prone, jumps and falls; steps up stairs and walks up
// and down slopes up to `slopeLimit` without sliding; leans left and right, moving the lean
// point (a child with its own capsule) sideways as far as the room allows. It faces the look
// smoother's yaw and reads the input state only.
//
// The capsule collider on the object (layer of the player) is kept to the stance's height; the
// sweeps skip `ignoredLayers` (the player's own) and triggers. Someone else setting the
// position (the level placing the player, say) counts as a teleport.
class PlayerMotor : public Behaviour {
public:
    Ref<InputState> input;
    Ref<LookSmoother> look;
    Ref<CapsuleCollider> capsule;
    ObjectRef leanObj;
    Ref<CapsuleCollider> leanCollider;
    std::vector<int> ignoredLayers{2, kRagdollLayer};  // the player's own, fallen bodies

    float walkSpeed = 4.2f;      // metres per second
    float sprintSpeed = 6.8f;
    float crouchSpeed = 2.2f;
    float proneSpeed = 1.0f;
    float acceleration = 35;     // metres per second², on the ground
    float airControl = 0.25f;    // fraction of that in the air
    float gravity = 22;
    float jumpHeight = 1.0f;
    float radius = 0.35f;
    float standingHeight = 1.8f;
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    float standingEye = 1.6f;    // above the feet
    float crouchEye = 1.0f;
    float proneEye = 0.35f;
    float cameraDampTime = 0.12f;  // the camera eases its eye height over this
    float stepOffset = 0.4f;
    float slopeLimit = 50;       // degrees
    float leanDistance = 0.55f;
    float leanSpeed = 6;         // lean amount per second
    float dropTime = -10;        // game time the player last let go of a carried object

    // State the camera, the aim and the soldiers read.
    Stance stance() const { return stance_; }
    bool crouched() const { return stance_ == Stance::Crouching; }
    bool prone() const { return stance_ == Stance::Prone; }
    bool swimming() const { return false; }
    bool grounded() const { return grounded_; }
    bool moving() const { return moving_; }
    bool sprinting() const { return sprinting_; }
    bool jumping() const { return jumping_; }
    // While in the air, how far the body has come down from the top of its flight; 0 on the ground.
    float fallingDistance() const { return fallingDistance_; }
    // The fall of the latest landing.
    float landingDistance() const { return landingDistance_; }
    float leanAmount() const { return lean_; }              // -1 full left .. 1 full right
    float leanPos() const { return lean_ * leanDistance; }  // sideways, metres
    float eyeHeightTarget() const;
    float capsuleHeight() const;
    float strafeInput() const { return strafe_; }
    Vec3 velocity() const { return velocity_; }
    float horizontalSpeed() const { return glm::length(Vec2(velocity_.x, velocity_.z)); }
    // The object the body belongs under: its parent, or none.
    Transform* mainObject() const { return transform().parent(); }
    double teleportTime() const { return teleportTime_; }

    // Puts the player there at once, without a sweep; the camera follows without smoothing.
    void teleport(const Vec3& feet, float yawDegrees);

protected:
    void start() override;
    void update() override;

private:
    void updateStance(PhysicsWorld& world);
    void updateVelocity(float dt, const Vec2& wish);
    void move(PhysicsWorld& world, float dt);
    void updateLean(PhysicsWorld& world, float dt);
    void syncColliders();
    Vec3 slide(PhysicsWorld& world, Vec3 bottom, Vec3 delta, bool& hitGround) const;
    bool findGround(PhysicsWorld& world, Vec3& bottom, float reach) const;
    bool headroomFor(PhysicsWorld& world, float height) const;
    bool walkable(const Vec3& normal) const;
    unsigned mask() const;

    Stance stance_ = Stance::Standing;
    Vec3 velocity_{0};
    float verticalBefore_ = 0;  // vertical speed before this frame's gravity
    Vec3 lastPosition_{0};
    float lean_ = 0;
    float strafe_ = 0;
    float topY_ = 0;
    float fallingDistance_ = 0;
    float landingDistance_ = 0;
    double teleportTime_ = -std::numeric_limits<double>::infinity();
    bool grounded_ = false;
    bool moving_ = false;
    bool sprinting_ = false;
    bool jumping_ = false;
    bool jumpWasHeld_ = false;
};

}  // namespace engine::kit
