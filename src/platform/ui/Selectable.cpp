/*
 * Tracks how many pointers are over a widget and how many hold it, and turns the counts into its
 * visual state. Enter, exit, down and up change a count and then call followPointers, which stores
 * the result through setPointerState. Clicks take a separate path through press, which checks
 * activity and interactability at that moment before it calls onPress.
 */
#include "platform/ui/Selectable.h"

#include "engine/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::effectOn(gameObject()).interactable; }

// The pointer state goes on being tracked behind Disabled, so a widget made interactable again
// under a resting pointer shows Highlighted at once, without a new enter event.
SelectionState Selectable::state() const { return isInteractable() ? pointerState_ : SelectionState::Disabled; }

void Selectable::setPointerState(SelectionState pointer) {
    pointerState_ = pointer == SelectionState::Disabled ? SelectionState::Normal : pointer;
}

Color Selectable::colorFor(SelectionState s) const {
    switch (s) {
        case SelectionState::Normal: return normalColor;
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Disabled: return disabledColor;
    }
    return normalColor;
}

void Selectable::press() {
    if (isActiveAndEnabled() && isInteractable()) onPress();
}

// Counted, so that a second finger leaving does not clear the state the first one holds.
void Selectable::followPointers() {
    // An exit or release arriving after onDisable zeroed the counts would leave -1, and the next
    // enter would then only reach 0 and show Normal. Raising the count to 0 first lets that enter
    // reach 1 and highlight.
    if (pointersInside_ < 0) pointersInside_ = 0;
    if (pointersDown_ < 0) pointersDown_ = 0;
    // Pressed needs both counts: a held pointer dragged off the widget gives Normal, and bringing
    // it back gives Pressed again.
    setPointerState(pointersInside_ > 0 ? (pointersDown_ > 0 ? SelectionState::Pressed : SelectionState::Highlighted)
                                        : SelectionState::Normal);
}

void Selectable::onPointerEnter(const PointerEventData&) {
    ++pointersInside_;
    followPointers();
}

void Selectable::onPointerExit(const PointerEventData&) {
    --pointersInside_;
    followPointers();
}

void Selectable::onPointerDown(const PointerEventData& event) {
    // Touches carry Left and so pass. onPointerUp has the same filter, which keeps the count
    // balanced: a right-button release must not take away a left press.
    if (event.button != PointerButton::Left) return;
    ++pointersDown_;
    followPointers();
}

void Selectable::onPointerUp(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    --pointersDown_;
    followPointers();
}

void Selectable::onPointerClick(const PointerEventData& event) {
    if (event.button == PointerButton::Left) press();
}

void Selectable::onDisable() {
    pointersInside_ = 0;
    pointersDown_ = 0;
    pointerState_ = SelectionState::Normal;
}

// The counts and pointerState_ are left out because they follow live input and start from zero and
// Normal.
STEADY_REGISTER(Selectable) {
    r.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .method("press", &Selectable::press)
        .method("setInteractable", &Selectable::setInteractable);
}

}  // namespace engine::ui
