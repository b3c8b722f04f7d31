#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the widgets a player works (buttons, sliders, toggles): whether they take input, how
// they look in each interaction state, and the one path a click takes. The event system reports
// where the pointer is through `setPointerState`; `state()` adds Disabled on top of it.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    // The element tinted with the state's colour (multiplied with its own colour when drawn).
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // The widget's own flag and every canvas group on its object and above.
    bool isInteractable() const;
    SelectionState state() const;
    // Normal, Highlighted or Pressed; Disabled is never stored, `state()` derives it.
    void setPointerState(SelectionState pointer);
    Color tint() const;

    // A click, from the event system, a scene handler or a test: the widget acts on it only
    // while it is active, enabled and interactable.
    void press();

    void setInteractable(bool value) { interactable = value; }

protected:
    Selectable() = default;
    // What a click does; called by `press` once the checks passed.
    virtual void onPress() {}
    // A widget that goes away loses the pointer. Overrides call this.
    void onDisable() override;

private:
    SelectionState pointerState_ = SelectionState::Normal;
};

}  // namespace engine::ui
