#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::kit {

class PlayerMotor;
class PlayerVitals;
class WeaponRack;

// The crosshair's four arms stand off the centre by how far a shot may stray: the weapon's
// spread, opened further by the body's speed, a jump and each shot's kick, and closing again
// smoothly. Aiming down the sights hides it (the sights take over).
class CrosshairView : public Behaviour {
public:
    ObjectRef root;  // hidden while aiming
    Ref<ui::RectTransform> up;
    Ref<ui::RectTransform> down;
    Ref<ui::RectTransform> left;
    Ref<ui::RectTransform> right;
    Ref<PlayerMotor> motor;
    Ref<PlayerVitals> vitals;
    Ref<WeaponRack> rack;
    float baseGap = 12;      // canvas units from the centre at rest
    float spreadGap = 14;    // per degree of the weapon's spread
    float speedGap = 4;      // per metre per second
    float airGap = 18;       // while off the ground
    float shotGap = 14;      // each shot's kick
    float easeSpeed = 12;    // per second

    float gap() const { return gap_; }

protected:
    void update() override;

private:
    float gap_ = 0;
    float kick_ = 0;
    double lastShot_ = 0;
};

}  // namespace engine::kit
