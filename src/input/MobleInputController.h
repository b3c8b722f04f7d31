#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {
class InputState;
class WeaponRack;
}  // namespace engine::kit

namespace engine::ui {
class Joystick;
class Slider;
class Text;
}  // namespace engine::ui

// The on-screen controls' side of the player's input: every frame it copies the movement
// joystick into the input state (doubled, sprinting past 0.9 either way), and the scene binds
// the buttons to its operations: fire, reload, aim, crouch, jump, walk and run, grenades, the
// primary and secondary gun, the order to a friendly and the sensitivity slider. The desktop's
// weapon keys and grenade key reach the same gun and grenade operations through the input state.
//
// The ORDER button is contextual: a few times a second it asks the player's use action what a
// press would reach (the same ray and sweep) and shows only while that is a soldier who takes
// orders; a tap is one use press, as the E key gives.
class MobleInputController : public engine::Behaviour {
public:
    engine::Ref<engine::kit::InputState> input;
    engine::Ref<engine::ui::Joystick> walker;
    engine::Ref<engine::kit::WeaponRack> playerWeapon;
    float moveValue = 0.75f;
    float sensitivity = 1;
    engine::ObjectRef primaryGunBtn;
    engine::ObjectRef secondaryGunBtn;
    engine::ObjectRef orderBtn;
    engine::Ref<engine::ui::Text> grenadeText;
    // Shows the saved sensitivity when the level starts (its changes come back through
    // onSensitivityValueChange).
    engine::Ref<engine::ui::Slider> sensitivitySlider;

    void updateSensitivity();
    void onSensitivityValueChange(float value);
    void onFireBtnDown();
    void onFireBtnUp();
    void reloadWeapon();
    void stopReload();
    void zoomBtnOnClick();
    void Zooming();
    void Crouch(bool status);
    void Jump(bool status);
    void walkBtnPreseed();
    void walkBtnUnPressed();
    void runBtnPressed();
    void runBtnUnPressed();
    void selectGrenade();
    void deselectGrenade();
    void throughGrenade(bool status);
    void selectNextGrenade();
    void disableSelectGrenade();
    void selectMainGun();
    void selectSeceondaryGun();
    void orderNpc();
    void stopOrder();

    // Seconds between two looks for someone to order.
    static constexpr float kOrderCheckSeconds = 0.2f;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    engine::Routine decreaseRunInput();
    void followDeviceKeys();
    void updateOrderButton();
    bool orderWouldLand() const;

    bool primaryWasHeld_ = false;
    bool secondaryWasHeld_ = false;
    bool grenadeWasHeld_ = false;
    float orderCheckIn_ = 0;
};
