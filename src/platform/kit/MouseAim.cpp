#include "platform/kit/MouseAim.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/EventSystem.h"

namespace engine::kit {

namespace {

// Euler angles come back in 0..360; the pitch is kept around 0 so the clamp means what it says.
float signedDegrees(float degrees) {
    const float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    return (wrapped < 0 ? wrapped + 360.0f : wrapped) - 180.0f;
}

}  // namespace

// The pose the level placed the player in is where the look starts.
void MouseAim::start() {
    yaw_ = transform().localEulerAngles().y;
    pitch_ = view ? std::clamp(signedDegrees(view->transform().localEulerAngles().x), minPitch, maxPitch) : 0;
}

bool MouseAim::interfaceOpen() const {
    if (time().timeScale() <= 0) return true;
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const ObjectRef& dialog) { return dialog && dialog->activeInHierarchy(); });
}

void MouseAim::update() {
    Input* input = runtime().services().find<Input>();
    if (!input) return;
    const bool open = interfaceOpen();
    input->setCursorLockMode(open ? CursorLockMode::None : CursorLockMode::Locked);
    input->setCursorVisible(open);
    if (open) {
        // The click that closes a dialog is the UI's until it is released.
        pressOnUi_ = input->getButton("Fire1");
        return;
    }
    if (input->getButtonDown("Cancel")) {
        onCancel.invoke({});
        return;
    }
    look(*input);
    shoot(*input);
}

void MouseAim::look(const Input& input) {
    yaw_ = std::fmod(yaw_ + input.getAxis("Mouse X") * sensitivity, 360.0f);
    // Moving the mouse up looks up, and a positive pitch looks down.
    pitch_ = std::clamp(pitch_ - input.getAxis("Mouse Y") * sensitivity, minPitch, maxPitch);
    transform().setLocalEulerAngles({0, yaw_, 0});
    if (view) view->transform().setLocalEulerAngles({pitch_, 0, 0});
}

void MouseAim::shoot(const Input& input) {
    if (input.getButtonDown("Fire1")) pressOnUi_ = pressLandsOnUi(input);
    KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    if (!weapon) return;
    if (input.getButtonDown("Reload")) weapon->reload();
    if (input.getButton("Fire1") && !pressOnUi_) weapon->fire();
}

bool MouseAim::pressLandsOnUi(const Input& input) const {
    auto* events = runtime().services().find<ui::EventSystem>();
    if (!events) return false;
    // The input counts from the bottom left, the UI from the top left, both in window pixels.
    const Vec2 at = input.mousePosition();
    return events->elementAt({at.x, static_cast<float>(events->screenHeight()) - at.y}) != nullptr;
}

// A player that goes away (a scene change, say) gives the pointer back.
void MouseAim::onDisable() {
    pressOnUi_ = false;
    if (Input* input = runtime().services().find<Input>()) {
        input->setCursorLockMode(CursorLockMode::None);
        input->setCursorVisible(true);
    }
}

STEADY_REGISTER(MouseAim) {
    r.field("view", &MouseAim::view)
        .field("rack", &MouseAim::rack)
        .field("dialogs", &MouseAim::dialogs)
        .field("sensitivity", &MouseAim::sensitivity)
        .field("minPitch", &MouseAim::minPitch)
        .field("maxPitch", &MouseAim::maxPitch)
        .field("onCancel", &MouseAim::onCancel);
}

}  // namespace engine::kit
