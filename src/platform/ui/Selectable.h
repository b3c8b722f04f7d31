#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the widgets a player works (buttons, sliders, toggles): whether they take input, how
// they look in each interaction state, and the one path a click takes. The event system reports
// where the pointers are through the pointer handlers (pressed while a pointer that pressed the
// widget is over it, highlighted while one hovers), which end in `setPointerState`; `state()`
// adds Disabled on top of it.
class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
public:
    bool interactable = true;
    // The element tinted with the state's colour (multiplied with its own colour when drawn);
    // when unset, the first graphic on the widget's own object.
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
    SelectionState pointerState() const { return pointerState_; }
    Color tint() const { return colorFor(state()); }
    Color colorFor(SelectionState s) const;

    // A click, from the event system, a scene handler or a test: the widget acts on it only
    // while it is active, enabled and interactable.
    void press();

    void setInteractable(bool value) { interactable = value; }

    void onPointerEnter(const PointerEventData& event) override;
    void onPointerExit(const PointerEventData& event) override;
    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;
    // A primary-button click presses the widget.
    void onPointerClick(const PointerEventData& event) override;

protected:
    Selectable() = default;
    // What a click does; called by `press` once the checks passed.
    virtual void onPress() {}
    // A widget that goes away loses the pointer. Overrides call this.
    void onDisable() override;

private:
    void followPointers();

    SelectionState pointerState_ = SelectionState::Normal;
    int pointersInside_ = 0;
    int pointersDown_ = 0;
};

}  // namespace engine::ui
