#include "input/MobleInputController.h"

#include <algorithm>
#include <cmath>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/kit/player/InputState.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/player/SightsAim.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* sensitivityKey = "Sensitivity";
// Saved secondary numbers start at 0, but their rack slots start at 6: secondary 2 is slot 8.
// Primary numbers are used as slots unchanged.
constexpr int secondarySlotOffset = 6;

void show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void MobleInputController::start() {
    updateSensitivity();
    // Hidden until the first look finds someone to order; the layout editor's preview, whose
    // controller never starts, keeps it shown so it can be placed.
    show(orderBtn, false);
    orderCheckIn_ = 0;
    if (engine::ui::Slider* slider = sensitivitySlider.get()) slider->setValueWithoutNotify(sensitivity);
}

void MobleInputController::update() {
    if (engine::kit::InputState* in = input.get()) {
        if (const engine::ui::Joystick* stick = walker.get()) {
            in->moveX = 2 * stick->horizontal();
            in->moveY = 2 * stick->vertical();
            in->sprintHold = stick->vertical() > 0.9f || stick->vertical() < -0.9f;
        }
        followDeviceKeys();
        updateOrderButton();
    }
}

void MobleInputController::updateOrderButton() {
    if (!orderBtn) return;
    orderCheckIn_ -= time().deltaTime();
    if (orderCheckIn_ > 0) return;
    orderCheckIn_ = kOrderCheckSeconds;
    const bool wanted = orderWouldLand();
    if (orderBtn->activeSelf() != wanted) orderBtn->setActive(wanted);
}

bool MobleInputController::orderWouldLand() const {
    const auto* vitals = input->gameObject().getComponent<engine::kit::PlayerVitals>();
    const engine::GameObject* target = vitals ? vitals->useTarget() : nullptr;
    const auto* soldier = target ? target->getComponentInParent<engine::kit::NpcSoldier>() : nullptr;
    return soldier && soldier->takesOrders();
}

// The desktop's gun and grenade keys do what the buttons do, presses on their first frame.
void MobleInputController::followDeviceKeys() {
    // Reads input unchecked, so the caller must have made sure it is set, as update does.
    const engine::kit::InputState::Device& device = input->device;
    if (device.primaryGun && !primaryWasHeld_) selectMainGun();
    if (device.secondaryGun && !secondaryWasHeld_) selectSeceondaryGun();
    // Acts on both edges, unlike the gun keys: pressing readies the grenade and releasing throws
    // it.
    if (device.grenade != grenadeWasHeld_) throughGrenade(device.grenade);
    // Stored after the comparisons, for the next frame; stored earlier, no change would ever be
    // seen.
    primaryWasHeld_ = device.primaryGun;
    secondaryWasHeld_ = device.secondaryGun;
    grenadeWasHeld_ = device.grenade;
}

// Clears the look input, so the last value does not stay in the shared state while this component
// is off.
void MobleInputController::onDisable() {
    if (engine::kit::InputState* in = input.get()) in->lookX = in->lookY = 0;
}

// Reads the saved value, 0.5 when there is none, and limits it to 0.2 to 1: a stored 0.05 is used
// as 0.2.
void MobleInputController::updateSensitivity() {
    sensitivity = std::clamp(engine::Prefs::store().getFloat(sensitivityKey, 0.5f), 0.2f, 1.0f);
}

void MobleInputController::onSensitivityValueChange(float value) {
    // A NaN would pass through std::clamp unchanged, so it is refused before it can be saved.
    if (!std::isfinite(value)) return;
    engine::Prefs::store().setFloat(sensitivityKey, value);
    updateSensitivity();
}

void MobleInputController::onFireBtnDown() {
    if (input) input->fireHold = true;
}

void MobleInputController::onFireBtnUp() {
    if (input) input->fireHold = false;
}

void MobleInputController::reloadWeapon() {
    if (!input) return;
    input->reloadPress = true;
    // Keeps the press up for 0.2 seconds before stopReload lowers it. The string has to match that
    // method's registered name.
    invoke("stopReload", 0.2f);
}

void MobleInputController::stopReload() {
    if (input) input->reloadPress = false;
}

void MobleInputController::zoomBtnOnClick() {
    if (input) input->zoomHold = !input->zoomHold;
}

// Toggles like zoomBtnOnClick but does nothing during a reload. Without a SightsAim on the input's
// object there is no reload to wait for.
void MobleInputController::Zooming() {
    if (!input) return;
    const auto* aim = input->gameObject().getComponent<engine::kit::SightsAim>();
    if (aim && aim->reloading()) return;
    input->zoomHold = !input->zoomHold;
}

void MobleInputController::Crouch(bool status) {
    if (input) input->crouchHold = status;
}

void MobleInputController::Jump(bool status) {
    if (input) input->jumpPress = status;
}

void MobleInputController::walkBtnPreseed() {
    if (input) input->moveY = 1;
}

void MobleInputController::walkBtnUnPressed() {
    if (input) input->moveY = 0;
}

void MobleInputController::runBtnPressed() {
    if (!input) return;
    input->sprintHold = true;
    input->moveY = 1;
}

void MobleInputController::runBtnUnPressed() {
    if (!input) return;
    input->sprintHold = false;
    // Sprinting ends at once, while the forward movement runs down over the next frames.
    startRoutine(decreaseRunInput());
}

// Brings moveY to 0 at 5 units per second, so from 1 it takes about 0.2 seconds. The input is
// checked again after each wait, as it may be gone by then.
engine::Routine MobleInputController::decreaseRunInput() {
    while (input && input->moveY != 0) {
        const float step = 5 * time().deltaTime();
        // The last step lands exactly on 0. Subtracting a full step there would overshoot to the
        // other sign, and the loop might never end.
        input->moveY = std::abs(input->moveY) <= step ? 0 : input->moveY - std::copysign(step, input->moveY);
        co_await engine::nextFrame();
    }
}

void MobleInputController::selectGrenade() {
    if (input) input->grenadeHold = true;
}

void MobleInputController::deselectGrenade() {
    if (input) input->grenadeHold = false;
}

// Holds the grenade on true and lets it go on false, which is when one is taken from the saved
// amount. With one left, press and release bring it to 0, and further presses are ignored.
void MobleInputController::throughGrenade(bool status) {
    if (!input || PrefsManager::getGrenadesAmount() < 1) return;
    input->grenadeHold = status;
    if (!status) PrefsManager::setGrenadesAmount(-1);
}

void MobleInputController::selectNextGrenade() {
    if (!input) return;
    input->selectGrenPress = true;
    // Lowers the press again after 0.1 seconds.
    invoke("disableSelectGrenade", 0.1f);
}

void MobleInputController::disableSelectGrenade() {
    if (input) input->selectGrenPress = false;
}

// Equips the saved primary and swaps the buttons, so that the one on screen offers the other
// weapon. The buttons swap even when no rack is set.
void MobleInputController::selectMainGun() {
    if (engine::kit::WeaponRack* rack = playerWeapon.get()) rack->selectWeapon(PrefsManager::getSelectedGun());
    show(secondaryGunBtn, true);
    show(primaryGunBtn, false);
}

void MobleInputController::selectSeceondaryGun() {
    if (engine::kit::WeaponRack* rack = playerWeapon.get())
        rack->selectWeapon(PrefsManager::getSelectedSecondary() + secondarySlotOffset);
    show(secondaryGunBtn, false);
    show(primaryGunBtn, true);
}

// Timed like reload, so the press is seen by the use action's next update whatever the frame rate.
void MobleInputController::orderNpc() {
    if (!input) return;
    input->usePress = true;
    invoke("stopOrder", 0.1f);
}

void MobleInputController::stopOrder() {
    if (input) input->usePress = false;
}

STEADY_REGISTER(MobleInputController) {
    r.field("input", &MobleInputController::input)
        .field("walker", &MobleInputController::walker)
        .field("playerWeapon", &MobleInputController::playerWeapon)
        .field("moveValue", &MobleInputController::moveValue)
        .field("primaryGunBtn", &MobleInputController::primaryGunBtn)
        .field("secondaryGunBtn", &MobleInputController::secondaryGunBtn)
        .field("orderBtn", &MobleInputController::orderBtn)
        .field("grenadeText", &MobleInputController::grenadeText)
        .field("sensitivitySlider", &MobleInputController::sensitivitySlider)
        .method("updateSensitivity", &MobleInputController::updateSensitivity)
        .method("onSensitivityValueChange", &MobleInputController::onSensitivityValueChange)
        .method("onFireBtnDown", &MobleInputController::onFireBtnDown)
        .method("onFireBtnUp", &MobleInputController::onFireBtnUp)
        .method("reloadWeapon", &MobleInputController::reloadWeapon)
        .method("stopReload", &MobleInputController::stopReload)
        .method("zoomBtnOnClick", &MobleInputController::zoomBtnOnClick)
        .method("Zooming", &MobleInputController::Zooming)
        .method("Crouch", &MobleInputController::Crouch)
        .method("Jump", &MobleInputController::Jump)
        .method("walkBtnPreseed", &MobleInputController::walkBtnPreseed)
        .method("walkBtnUnPressed", &MobleInputController::walkBtnUnPressed)
        .method("runBtnPressed", &MobleInputController::runBtnPressed)
        .method("runBtnUnPressed", &MobleInputController::runBtnUnPressed)
        .method("selectGrenade", &MobleInputController::selectGrenade)
        .method("deselectGrenade", &MobleInputController::deselectGrenade)
        .method("throughGrenade", &MobleInputController::throughGrenade)
        .method("selectNextGrenade", &MobleInputController::selectNextGrenade)
        .method("disableSelectGrenade", &MobleInputController::disableSelectGrenade)
        .method("selectMainGun", &MobleInputController::selectMainGun)
        .method("selectSeceondaryGun", &MobleInputController::selectSeceondaryGun)
        .method("orderNpc", &MobleInputController::orderNpc)
        .method("stopOrder", &MobleInputController::stopOrder);
}
