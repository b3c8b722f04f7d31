#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The weapon set's player body: walks with "Horizontal"/"Vertical", runs while "Fire2" is held
// and it moves forward, crouches with "Crouch", jumps with "Jump", slides along walls and
// stands on whatever is below it. It tells the weapons whether it runs, takes the climb
// permission they withdraw during a reload, and answers "Damage": a third of every hit kicks the
// view as recoil, and at no hit points left the scene starts over.
class playercontroller : public engine::Behaviour {
public:
    float walkSpeed = 4;
    float runSpeed = 7;
    float crouchSpeed = 2;
    float jumpSpeed = 4.5f;
    float gravity = 18;
    float radius = 0.35f;
    float standEyeHeight = 1.6f;
    float crouchEyeHeight = 1.0f;
    float hitpoints = 100;
    engine::ObjectRef eye;           // moved down while crouching
    engine::ObjectRef recoilCamera;  // takes a third of the damage as recoil
    int groundMask = -5;             // every layer but "Ignore Raycast"

    bool running = false;
    bool canclimb = true;

    void Damage(float damage);
    bool crouching() const { return crouching_; }
    bool grounded() const { return grounded_; }
    engine::Vec3 velocity() const { return velocity_; }

protected:
    void update() override;

private:
    engine::Vec3 slide(const engine::Vec3& from, engine::Vec3 move) const;
    void fall(float dt);

    engine::Vec3 velocity_{0};
    float verticalSpeed_ = 0;
    bool grounded_ = false;
    bool crouching_ = false;
    bool dead_ = false;
};
