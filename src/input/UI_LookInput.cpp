#include "input/UI_LookInput.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/player/LookSmoother.h"

void UI_LookInput::awake() { PlayerAim.reset(runtime().findObjectOfType<engine::kit::LookSmoother>(true)); }

void UI_LookInput::onBeginDrag(const engine::ui::PointerEventData& data) {
    canMouseLook = true;
    // A new drag counts from where it begins, not from where the last one ended.
    lastPosition_ = data.position - data.delta;
    myData = data;
}

void UI_LookInput::onDrag(const engine::ui::PointerEventData& data) { myData = data; }

void UI_LookInput::onEndDrag(const engine::ui::PointerEventData& data) {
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
