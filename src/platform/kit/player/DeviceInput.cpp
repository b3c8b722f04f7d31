/*
 * Each frame decides whether the pointer is free or playing, sets the cursor to match, and
 * rewrites the device part of the input state. That part is cleared first and filled by `read`
 * only when play goes on, so each early return leaves the devices asking for nothing. Whether a
 * fire press belongs to the UI and whether prone is on are remembered between frames.
 */
#include "platform/kit/player/DeviceInput.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/kit/player/InputState.h"
#include "platform/ui/EventSystem.h"

namespace engine::kit {

namespace {

// Asking `hasInput` first lets a binding be absent from the input map: it then reads as not held,
// or as 0 for an axis.
bool held(const Input& devices, std::string_view name) { return devices.hasInput(name) && devices.getButton(name); }
bool pressed(const Input& devices, std::string_view name) {
    return devices.hasInput(name) && devices.getButtonDown(name);
}
float axis(const Input& devices, std::string_view name) { return devices.hasInput(name) ? devices.getAxis(name) : 0; }

}  // namespace

bool DeviceInput::interfaceOpen() const {
    // A null or inactive dialog does not count; `activeInHierarchy` also covers one hidden through
    // its parent.
    if (pointerPlay_ || time().timeScale() <= 0) return true;
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const ObjectRef& dialog) { return dialog && dialog->activeInHierarchy(); });
}

void DeviceInput::update() {
    Input* devices = runtime().services().find<Input>();
    InputState* state = input.get();
    if (!devices || !state) return;
    // The switch must come before `interfaceOpen`, which reads it, so the cursor changes in the
    // same frame. A paused game ignores it.
    if (pressed(*devices, "PointerMode") && time().timeScale() > 0) pointerPlay_ = !pointerPlay_;
    const bool open = interfaceOpen();
    devices->setCursorLockMode(open ? CursorLockMode::None : CursorLockMode::Locked);
    devices->setCursorVisible(open);
    state->device = {};
    if (open) {
        // The click that closes a dialog is the UI's until it is released.
        pressOnUi_ = devices->getButton("Fire1");
        // Pointer play keeps the interface open all the time, so Cancel needs its own path here.
        // While time stands still it is not raised.
        if (pointerPlay_ && pressed(*devices, "Cancel") && time().timeScale() > 0) onCancel.invoke({});
        return;
    }
    if (pressed(*devices, "Cancel")) {
        onCancel.invoke({});
        return;
    }
    read(*devices, *state);
}

void DeviceInput::read(const Input& devices, InputState& state) {
    InputState::Device& d = state.device;
    d.move = {axis(devices, "Horizontal"), axis(devices, "Vertical")};
    d.look = {axis(devices, "Mouse X"), axis(devices, "Mouse Y")};
    d.sprint = held(devices, "Run");
    // Ownership is decided only at the moment of the press and kept while the button is held, so a
    // drag that starts on a control does not begin firing when it leaves it.
    if (pressed(devices, "Fire1")) pressOnUi_ = pressLandsOnUi(devices);
    d.fire = held(devices, "Fire1") && !pressOnUi_;
    d.reload = held(devices, "Reload");
    d.zoom = held(devices, "Aim");
    d.crouch = held(devices, "Crouch");
    // Prone is a toggle here while crouch is a hold; crouching or sprinting cancels it, so letting
    // go of either does not drop the player back to prone.
    if (pressed(devices, "Prone")) proneToggled_ = !proneToggled_;
    if (d.crouch || d.sprint) proneToggled_ = false;
    d.prone = proneToggled_;
    d.jump = held(devices, "Jump");
    d.grenade = held(devices, "ThrowGrenade");
    d.nextGrenade = held(devices, "NextGrenade");
    d.melee = held(devices, "Melee");
    d.leanLeft = held(devices, "LeanLeft");
    d.leanRight = held(devices, "LeanRight");
    d.use = held(devices, "Use");
    const float wheel = axis(devices, "Mouse Scroll Wheel");
    // The wheel stands in for a button: a negative turn picks the next weapon, a positive one the
    // previous.
    d.nextWeapon = held(devices, "NextWeapon") || wheel < 0;
    d.previousWeapon = held(devices, "PreviousWeapon") || wheel > 0;
    d.toggleCamera = held(devices, "ToggleCamera");
    d.primaryGun = held(devices, "PrimaryGun");
    d.secondaryGun = held(devices, "SecondaryGun");
}

bool DeviceInput::pressLandsOnUi(const Input& devices) const {
    auto* events = runtime().services().find<ui::EventSystem>();
    if (!events) return false;
    // The input counts from the bottom left, the UI from the top left, both in window pixels.
    const Vec2 at = devices.mousePosition();
    // With a 1080 pixel high window, a mouse y of 1000 becomes 80 from the top.
    const GameObject* element = events->elementAt({at.x, static_cast<float>(events->screenHeight()) - at.y});
    if (!element) return false;
    const GameObject* look = lookArea.get();
    // The look area and its children do not claim the press. Without a look area, whatever element
    // is hit does.
    return !look || (element != look && !element->transform().isChildOf(look->transform()));
}

// A player that goes away (a scene change, say) gives the pointer back and asks for nothing.
void DeviceInput::onDisable() {
    pressOnUi_ = false;
    if (InputState* state = input.get()) state->device = {};
    if (Input* devices = runtime().services().find<Input>()) {
        devices->setCursorLockMode(CursorLockMode::None);
        devices->setCursorVisible(true);
    }
}

STEADY_REGISTER(DeviceInput) {
    r.field("input", &DeviceInput::input)
        .field("dialogs", &DeviceInput::dialogs)
        .field("lookArea", &DeviceInput::lookArea)
        .field("onCancel", &DeviceInput::onCancel);
}

}  // namespace engine::kit
