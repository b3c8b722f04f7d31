#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Input;
}

namespace engine::kit {

class WeaponRack;

// Desktop aiming until the player motor lands: the named axes "Mouse X" and "Mouse Y" turn the
// object (yaw) and `view` (pitch, clamped to `minPitch`..`maxPitch`, positive looking down);
// "Fire1" held fires the rack's weapon in hand and "Reload" reloads it; "Cancel" raises
// `onCancel` (the scene binds its pause).
//
// The cursor is locked while the game runs and free while it stands still (time scale 0) or
// one of `dialogs` is shown, so the mouse can work the buttons; then the view holds and the
// weapon is silent. A press that lands on a UI element belongs to the UI: it fires nothing
// until it is released.
class MouseAim : public Behaviour {
public:
    ObjectRef view;
    Ref<WeaponRack> rack;
    std::vector<ObjectRef> dialogs;
    float sensitivity = 1;  // degrees per unit of the look axes
    float minPitch = -80;
    float maxPitch = 80;
    Event onCancel;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // The cursor is free and the weapon holds: the game stands still or a dialog is up.
    bool interfaceOpen() const;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void look(const Input& input);
    void shoot(const Input& input);
    bool pressLandsOnUi(const Input& input) const;

    float yaw_ = 0;
    float pitch_ = 0;
    bool pressOnUi_ = false;
};

}  // namespace engine::kit
