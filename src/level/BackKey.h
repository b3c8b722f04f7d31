#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"

// The Back key of a phone and Esc on the desktop (the named button "Cancel"): it closes the
// dialog on top, and while no dialog is shown it raises `onBackInPlay` (the scene opens its
// pause menu). A gamepad's B ("Dismiss") closes the dialog on top too, but does nothing else. `dialogs` are listed from the bottom of the screen's stack to the top; a dialog
// with no handler bound (the briefing, say, which only START ends) takes the key and does
// nothing. It answers at any time scale, so a paused game can be resumed with it.
class BackKey : public engine::Behaviour {
public:
    struct Dialog {
        engine::ObjectRef dialog;
        engine::Event onBack;

        static void describe(engine::FieldList<Dialog>& f);
    };

    std::vector<Dialog> dialogs;
    engine::Event onBackInPlay;

    // What one press of the key does now.
    void back();

protected:
    void update() override;

private:
    const Dialog* topDialog() const;
};
