/*
 * Moves the player as a capsule swept through the physics world, with the transform at the feet.
 * Each update turns the body to the look's yaw, then settles the stance, the velocity, the move
 * and the lean, and last copies the result to the collider and lean point. The order matters: the
 * stance sets the capsule height and speed that the later steps use, and the lean starts from the
 * moved position. `grounded_` and `topY_` carry over between frames and drive gravity, jumping and
 * the fall distances.
 */
#include "platform/kit/player/PlayerMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/player/InputState.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::kit {

namespace {

// Sweeps stop this far short of what they hit, so the next sweep starts clear of it.
constexpr float kSkin = 0.02f;
// Movement left over after this many contacts is dropped for the frame, which bounds the work in a
// tight corner.
constexpr int kSlideIterations = 4;
// A sideways lean keeps this much room between the lean point and a wall.
constexpr float kLeanClearance = 0.25f;

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

unsigned PlayerMotor::mask() const {
    LayerMask m = kAllLayers;
    for (int layer : ignoredLayers) m &= ~layerBit(layer);
    return m;
}

// Compares the normal's upward part with the limit's cosine. At a limit of 45 degrees that is
// about 0.707, so a normal with y 0.8 can be walked on and one with 0.6 cannot.
bool PlayerMotor::walkable(const Vec3& normal) const {
    return normal.y >= std::cos(glm::radians(slopeLimit)) - 1e-4f;
}

// Follows `stance_` directly, so changing the stance changes each later sweep at once.
float PlayerMotor::capsuleHeight() const {
    switch (stance_) {
        case Stance::Crouching: return crouchHeight;
        case Stance::Prone: return proneHeight;
        default: return standingHeight;
    }
}

float PlayerMotor::eyeHeightTarget() const {
    switch (stance_) {
        case Stance::Crouching: return crouchEye;
        case Stance::Prone: return proneEye;
        default: return standingEye;
    }
}

// The smoother must get the yaw too, or the next update would turn the body back. Storing
// `lastPosition_` keeps that update from taking the jump for an outside move.
void PlayerMotor::teleport(const Vec3& feet, float yawDegrees) {
    transform().setPositionAndRotation(feet, eulerDegrees({0, yawDegrees, 0}));
    if (LookSmoother* smoother = look.get()) smoother->setYaw(yawDegrees);
    velocity_ = Vec3(0);
    lastPosition_ = feet;
    teleportTime_ = time().timeExact();
}

void PlayerMotor::start() {
    lastPosition_ = transform().position();
    topY_ = lastPosition_.y;
    syncColliders();
}

void PlayerMotor::update() {
    const float dt = time().deltaTime();
    if (dt <= 0) return;
    PhysicsWorld& world = PhysicsWorld::of(runtime());
    // The motor stores its position at the end of each update, so a difference here means
    // something else moved the body. That counts as a teleport, and the old velocity is dropped.
    if (glm::length(transform().position() - lastPosition_) > 1e-4f) {
        teleportTime_ = time().timeExact();
        velocity_ = Vec3(0);
    }
    // Must precede `updateVelocity`, which takes its forward direction from this rotation.
    if (LookSmoother* smoother = look.get(); smoother && !smoother->idleOrbit)
        transform().setRotation(eulerDegrees({0, smoother->yaw(), 0}));

    Vec2 wish{0};
    if (const InputState* in = input.get()) wish = in->move();
    // Only longer wishes are cut: (1, 1) becomes about (0.71, 0.71), while a half push stays a
    // half push.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);
    strafe_ = wish.x;

    updateStance(world);
    updateVelocity(dt, wish);
    move(world, dt);
    updateLean(world, dt);
    syncColliders();
    lastPosition_ = transform().position();
}

void PlayerMotor::updateStance(PhysicsWorld& world) {
    const InputState* in = input.get();
    Stance wanted = Stance::Standing;
    if (in && in->prone()) wanted = Stance::Prone;
    else if (in && in->crouch()) wanted = Stance::Crouching;
    // A jump pressed while down gets the player up instead.
    const bool jumpHeld = in && in->jump();
    // A held jump counts once; it must be let go before it can trigger again.
    const bool jumpPressed = jumpHeld && !jumpWasHeld_;
    jumpWasHeld_ = jumpHeld;
    if (jumpPressed && stance_ != Stance::Standing && wanted != Stance::Standing) wanted = Stance::Standing;

    if (wanted == stance_) {
        if (jumpPressed && grounded_ && stance_ == Stance::Standing) {
            // The launch speed that just reaches `jumpHeight`: gravity 10 and height 1.25 give
            // sqrt(25) = 5. Clearing `grounded_` here lets gravity act in this same frame and
            // turns off the ground snap in `move`.
            velocity_.y = std::sqrt(2 * gravity * jumpHeight);
            grounded_ = false;
            jumping_ = true;
            topY_ = transform().position().y;
        }
        return;
    }
    const Stance previous = stance_;
    stance_ = wanted;
    // Getting up needs room above: under a table the player stays down.
    if (capsuleHeight() > (previous == Stance::Prone ? proneHeight : previous == Stance::Crouching ? crouchHeight
                                                                                                  : standingHeight)) {
        const float height = capsuleHeight();
        // The old stance is put back for the check because `headroomFor` sweeps with the current
        // capsule height. If standing from prone does not fit, crouching is tried before staying
        // down.
        stance_ = previous;
        if (headroomFor(world, height)) stance_ = wanted;
        else if (wanted == Stance::Standing && previous == Stance::Prone && headroomFor(world, crouchHeight))
            stance_ = Stance::Crouching;
    }
}

bool PlayerMotor::headroomFor(PhysicsWorld& world, float height) const {
    const float current = capsuleHeight();
    if (height <= current) return true;
    const Vec3 bottom = transform().position() + Vec3(0, radius, 0);
    // Sweeps the present capsule up by the height it would gain: from 1.2 to 1.8 is 0.6, plus the
    // skin. `bottom` here and below is the centre of the lower sphere, one radius above the feet.
    return !world.capsuleCast(bottom, radius, current, {0, 1, 0}, height - current + kSkin, mask(),
                              QueryTriggers::Ignore);
}

void PlayerMotor::updateVelocity(float dt, const Vec2& wish) {
    const InputState* in = input.get();
    // Sprinting needs a forward wish, so moving sideways or backwards stays at walking speed.
    sprinting_ = in && in->sprint() && stance_ == Stance::Standing && wish.y > 0.1f;
    float speed = walkSpeed;
    if (stance_ == Stance::Crouching) speed = crouchSpeed;
    else if (stance_ == Stance::Prone) speed = proneSpeed;
    else if (sprinting_) speed = sprintSpeed;

    const Vec3 forward = glm::normalize(flat(transform().forward()) + Vec3(0, 0, 1e-6f));
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 wanted = (right * wish.x + forward * wish.y) * speed;
    const Vec3 current = flat(velocity_);
    const Vec3 change = wanted - current;
    // The most the velocity may change this frame, less or more in the air by `airControl`. With a
    // reach of 0.8 and a change of 4, a fifth of the change is made.
    const float reach = acceleration * (grounded_ ? 1 : airControl) * dt;
    const float length = glm::length(change);
    // The first branch also takes a zero change, so the division never sees a zero length.
    const Vec3 next = length <= reach ? wanted : current + change * (reach / length);
    velocity_.x = next.x;
    velocity_.z = next.z;
    moving_ = glm::length(wish) > 0.1f && horizontalSpeed() > 0.2f;
    verticalBefore_ = velocity_.y;
    if (!grounded_) velocity_.y -= gravity * dt;
}

// Across, then down onto the ground; where something stands in the way, the same again from a
// step higher, and the farther of the two wins: stairs and slopes are climbed, and a body on
// walkable ground never slides. A step that ends on ground too steep is not taken.
void PlayerMotor::move(PhysicsWorld& world, float dt) {
    const Vec3 start = transform().position() + Vec3(0, radius, 0);
    const Vec3 across = flat(velocity_) * dt;
    // The mean of the speeds before and after gravity is exact for a constant pull, so jump height
    // does not depend on frame rate. Going from 5 to 4.8 over 0.02 s rises 0.098.
    const float vertical = (verticalBefore_ + velocity_.y) / 2 * dt;
    const bool wasGrounded = grounded_;
    // A grounded body looks for ground up to a step lower, so walking down stairs does not turn
    // into a string of small falls. A rising or airborne body gets no such pull.
    const float snap = wasGrounded && vertical <= 0 ? stepOffset : 0;

    bool ceiling = false;
    Vec3 bottom = start;
    if (vertical > 0) {
        bool unused = false;
        bottom = slide(world, bottom, {0, vertical, 0}, unused);
        // Rising less than asked means something overhead stopped the body; its upward speed is
        // cleared further down.
        ceiling = bottom.y < start.y + vertical - 1e-4f;
    }
    bool unused = false;
    Vec3 flatEnd = slide(world, bottom, across, unused);
    Vec3 landed = flatEnd;
    bool onGround = findGround(world, landed, std::max(0.0f, -vertical) + snap);

    const float wanted = glm::length(across);
    const float got = glm::length(flat(flatEnd - bottom));
    // A loss of over a tenth of the way counts as blocked; with 0.1 wanted, that is anything under
    // 0.09. Only a grounded body may step up, so a jump does not climb walls this way.
    if (wasGrounded && wanted > 1e-5f && got < wanted * 0.9f) {
        // Something in the way: try it a step higher.
        Vec3 raised = slide(world, bottom, {0, stepOffset, 0}, unused);
        const float lift = raised.y - bottom.y;
        if (lift > 1e-3f) {
            raised = slide(world, raised, across, unused);
            Vec3 stepped = raised;
            // The raised path must get farther, must find ground after coming back down by the
            // lift, and must not end more than a step above the start. Otherwise the flat result
            // stands.
            if (glm::length(flat(raised - bottom)) > got + 1e-3f &&
                findGround(world, stepped, lift + std::max(0.0f, -vertical) + snap) &&
                stepped.y - start.y <= stepOffset + 1e-3f) {
                landed = stepped;
                onGround = true;
            }
        }
    }
    // With no ground in reach the fall is a slide, so the body glides down a face too steep to
    // stand on.
    if (!onGround && vertical < 0) landed = slide(world, flatEnd, {0, vertical, 0}, unused);

    if (ceiling && velocity_.y > 0) velocity_.y = 0;
    transform().setPosition(landed - Vec3(0, radius, 0));
    const float y = landed.y - radius;
    // The speed test keeps a jump's first frames from landing again on the ground still close
    // below.
    if (onGround && velocity_.y <= 0) {
        if (!grounded_) {
            // Measured from the highest point since leaving the ground, not from the take-off: a
            // peak at 3 and a landing at 1 give 2.
            landingDistance_ = std::max(0.0f, topY_ - y);
            jumping_ = false;
        }
        grounded_ = true;
        velocity_.y = 0;
        fallingDistance_ = 0;
        topY_ = y;
    } else {
        // Walking off an edge starts the peak here; a jump has already set it in `updateStance`.
        if (grounded_) topY_ = y;
        grounded_ = false;
        topY_ = std::max(topY_, y);
        fallingDistance_ = topY_ - y;
    }
}

// Sweeps the capsule along `delta`, sliding along what it meets; returns the new bottom.
Vec3 PlayerMotor::slide(PhysicsWorld& world, Vec3 bottom, Vec3 delta, bool& hitGround) const {
    const float height = capsuleHeight();
    for (int i = 0; i < kSlideIterations; ++i) {
        const float distance = glm::length(delta);
        if (distance < 1e-5f) break;
        const Vec3 direction = delta / distance;
        const auto hit = world.capsuleCast(bottom, radius, height, direction, distance + kSkin, mask(),
                                           QueryTriggers::Ignore);
        if (!hit) {
            bottom += delta;
            break;
        }
        // The sweep looked one skin farther than the move, so a hit at 0.5 allows 0.48 of travel.
        // A hit already inside the skin allows none.
        const float travel = std::max(0.0f, hit->distance - kSkin);
        bottom += direction * travel;
        delta -= direction * travel;
        Vec3 normal = hit->normal;
        if (walkable(normal)) hitGround = true;
        // Walls push straight back: a steep face never lifts the body.
        if (!walkable(normal) && delta.y >= 0) normal = glm::length(flat(normal)) > 1e-4f ? glm::normalize(flat(normal)) : normal;
        // Takes away the part heading into the surface and keeps the rest: (1, 0, 1) against a
        // wall with normal (-1, 0, 0) leaves (0, 0, 1).
        delta -= normal * glm::dot(delta, normal);
    }
    return bottom;
}

// Moves `bottom` down onto the ground only on success and leaves it untouched otherwise, which
// lets `move` go on from the same point. A reach of 0 still finds ground within the skin.
bool PlayerMotor::findGround(PhysicsWorld& world, Vec3& bottom, float reach) const {
    const auto hit = world.capsuleCast(bottom, radius, capsuleHeight(), {0, -1, 0}, reach + kSkin, mask(),
                                       QueryTriggers::Ignore);
    if (!hit) return false;
    if (!walkable(hit->normal)) {
        // The sphere rests on an edge (a step's nose): what counts is the surface behind it.
        const Vec3 toEdge = flat(hit->point - bottom);
        // The probe starts 0.02 past the contact, away from the body's axis, and 0.05 above it,
        // then looks 0.1 down, so it meets the top of the step instead of its rounded contact.
        const Vec3 probe = hit->point + (glm::length(toEdge) > 1e-4f ? glm::normalize(toEdge) * 0.02f : Vec3(0)) +
                           Vec3(0, 0.05f, 0);
        const auto surface = world.raycast(probe, {0, -1, 0}, 0.1f, mask(), QueryTriggers::Ignore);
        if (!surface || !walkable(surface->normal)) return false;
    }
    bottom.y -= std::max(0.0f, hit->distance - kSkin);
    return true;
}

void PlayerMotor::updateLean(PhysicsWorld& world, float dt) {
    const InputState* in = input.get();
    float wanted = 0;
    // Holding both sides cancels out to no lean, as do sprinting and lying prone.
    if (in && !sprinting_ && stance_ != Stance::Prone) wanted = (in->leanRight() ? 1.0f : 0.0f) - (in->leanLeft() ? 1.0f : 0.0f);
    if (wanted != 0 && leanDistance > 0) {
        // Only as far as the wall beside the head allows.
        const Vec3 eye = transform().position() + Vec3(0, eyeHeightTarget(), 0);
        const Vec3 side = transform().right() * wanted;
        // With a lean distance of 0.5 and a wall hit at 0.5, (0.5 - 0.25) / 0.5 leaves half the
        // lean. A wall nearer than the clearance leaves none.
        if (auto hit = world.sphereCast(eye, 0.15f, side, leanDistance + kLeanClearance, mask(), QueryTriggers::Ignore))
            wanted *= std::clamp((hit->distance - kLeanClearance) / leanDistance, 0.0f, 1.0f);
    }
    const float step = leanSpeed * dt;
    // Moves at a steady rate and lands exactly on the wanted value, so the lean does not swing
    // around it.
    lean_ = std::abs(wanted - lean_) <= step ? wanted : lean_ + (wanted > lean_ ? step : -step);
}

void PlayerMotor::syncColliders() {
    const float height = capsuleHeight();
    if (CapsuleCollider* body = capsule.get()) {
        body->radius = radius;
        body->height = height;
        // The transform is at the feet, so the centre sits half the height up and a lower stance
        // shrinks from the top.
        body->center = {0, height / 2, 0};
    }
    if (GameObject* point = leanObj.get())
        point->transform().setLocalPosition({leanPos(), eyeHeightTarget() - 0.2f, 0});
}

STEADY_REGISTER(PlayerMotor) {
    r.field("input", &PlayerMotor::input)
        .field("look", &PlayerMotor::look)
        .field("capsule", &PlayerMotor::capsule)
        .field("leanObj", &PlayerMotor::leanObj)
        .field("leanCollider", &PlayerMotor::leanCollider)
        .field("ignoredLayers", &PlayerMotor::ignoredLayers)
        .field("walkSpeed", &PlayerMotor::walkSpeed)
        .field("sprintSpeed", &PlayerMotor::sprintSpeed)
        .field("crouchSpeed", &PlayerMotor::crouchSpeed)
        .field("proneSpeed", &PlayerMotor::proneSpeed)
        .field("acceleration", &PlayerMotor::acceleration)
        .field("airControl", &PlayerMotor::airControl)
        .field("gravity", &PlayerMotor::gravity)
        .field("jumpHeight", &PlayerMotor::jumpHeight)
        .field("radius", &PlayerMotor::radius)
        .field("standingHeight", &PlayerMotor::standingHeight)
        .field("crouchHeight", &PlayerMotor::crouchHeight)
        .field("proneHeight", &PlayerMotor::proneHeight)
        .field("standingEye", &PlayerMotor::standingEye)
        .field("crouchEye", &PlayerMotor::crouchEye)
        .field("proneEye", &PlayerMotor::proneEye)
        .field("cameraDampTime", &PlayerMotor::cameraDampTime)
        .field("stepOffset", &PlayerMotor::stepOffset)
        .field("slopeLimit", &PlayerMotor::slopeLimit)
        .field("leanDistance", &PlayerMotor::leanDistance)
        .field("leanSpeed", &PlayerMotor::leanSpeed)
        .field("dropTime", &PlayerMotor::dropTime);
}

}  // namespace engine::kit
