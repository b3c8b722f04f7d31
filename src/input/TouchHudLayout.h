#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "input/TouchLayout.h"

// The on-screen controls of the game view as the player has laid them out: each listed control
// (and its twin, a button that takes its place, such as the gun switch) is placed, scaled and
// faded from the saved touch layout when the HUD wakes, within what keeps it usable on every
// screen (touch_layout::keepUsable). The layout editor drives the same controls in its preview.
class TouchHudLayout : public engine::Behaviour {
public:
    struct Control {
        std::string name;
        engine::ObjectRef control;
        engine::ObjectRef twin;
        // The side that must stay touchable when its rectangle is larger than what shows (the
        // joystick's area around its base); 0 for the smaller side of the rectangle.
        float minSide = 0;

        static void describe(engine::FieldList<Control>& f);
    };

    std::vector<Control> controls;
    // The game view reads the saved layout when it wakes; the editor's preview is given one.
    bool loadSaved = true;

    // Places every control: the layout's entry where it has one, the scene's place otherwise.
    void apply(const TouchLayout& layout);
    // Index of the control listed under `name`, or -1.
    int indexOf(const std::string& name) const;
    // Where control `index` stands now, and where the scene put it.
    TouchLayout::Control current(int index) const;
    TouchLayout::Control standard(int index) const;
    TouchControlShape shape(int index) const;

protected:
    void awake() override;

private:
    void place(const Control& control, const TouchLayout::Control& where) const;
    void recordStandard();

    std::vector<engine::Vec2> standard_;  // the scene's anchored positions, by control
};
