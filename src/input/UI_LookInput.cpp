#include "input/UI_LookInput.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/kit/player/LookSmoother.h"

void UI_LookInput::awake() { PlayerAim.reset(runtime().findObjectOfType<engine::kit::LookSmoother>(true)); }

// While the pointer is locked the mouse looks by itself; its presses are the trigger, not drags.
bool UI_LookInput::ignores(const engine::ui::PointerEventData& data) const {
    const engine::Input* devices = runtime().services().find<engine::Input>();
    return !data.touch && devices && devices->cursorLockMode() == engine::CursorLockMode::Locked;
}

void UI_LookInput::onBeginDrag(const engine::ui::PointerEventData& data) {
    if (ignores(data)) return;
    canMouseLook = true;
    // A new drag counts from where it begins, not from where the last one ended.
    lastPosition_ = data.position - data.delta;
    myData = data;
}

void UI_LookInput::onDrag(const engine::ui::PointerEventData& data) {
    if (!canMouseLook || ignores(data)) return;
    myData = data;
}

void UI_LookInput::onEndDrag(const engine::ui::PointerEventData& data) {
    if (!canMouseLook) return;
    myData = data;
    canMouseLook = false;
}

// The movement is measured frame to frame from the latest position, so a finger that rests
// passes nothing on.
void UI_LookInput::update() {
    engine::kit::LookSmoother* aim = PlayerAim.get();
    if (!aim) return;
    aim->lookAllowed = canMouseLook;
    if (!myData) return;
    deltaOfPointer = myData->position - lastPosition_;
    lastPosition_ = myData->position;
    aim->setPointerData(deltaOfPointer);
}

STEADY_REGISTER(UI_LookInput) { r.field("PlayerAim", &UI_LookInput::PlayerAim); }
