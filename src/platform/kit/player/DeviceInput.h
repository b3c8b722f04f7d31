#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Input;
}

namespace engine::kit {

class InputState;

// The mouse, keyboard and game controllers, read through the input map's named inputs and
// written into the input state's device part every frame (data/input/bindings.json names
// which keys and buttons feed each input).
//
// While the game runs the pointer is locked and the mouse looks. It is free, and the devices
// ask for nothing, while the game stands still (time scale 0), one of `dialogs` is shown, or
// the player switched to pointer play ("PointerMode"), where the mouse works the on-screen
// controls like a finger. "Cancel" while playing raises `onCancel` (the scene binds its pause).
// A press that lands on a UI element belongs to the UI: it fires nothing until released. The
// drag-to-look area (`lookArea`) covers the screen behind the controls and does not count.
class DeviceInput : public Behaviour {
public:
    Ref<InputState> input;
    std::vector<ObjectRef> dialogs;
    ObjectRef lookArea;
    Event onCancel;

    // The cursor is free and the devices idle: the game stands still, a dialog is up, or the
    // player plays with the pointer.
    bool interfaceOpen() const;
    bool pointerPlay() const { return pointerPlay_; }
    void setPointerPlay(bool on) { pointerPlay_ = on; }

protected:
    void update() override;
    void onDisable() override;

private:
    void read(const Input& devices, InputState& state);
    bool pressLandsOnUi(const Input& devices) const;

    bool pressOnUi_ = false;
    bool pointerPlay_ = false;
    bool proneToggled_ = false;
};

}  // namespace engine::kit
