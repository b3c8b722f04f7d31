#include "platform/ui/Selectable.h"

#include "engine/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::effectOn(gameObject()).interactable; }

SelectionState Selectable::state() const { return isInteractable() ? pointerState_ : SelectionState::Disabled; }

void Selectable::setPointerState(SelectionState pointer) {
    pointerState_ = pointer == SelectionState::Disabled ? SelectionState::Normal : pointer;
}

Color Selectable::tint() const {
    switch (state()) {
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

void Selectable::onDisable() { pointerState_ = SelectionState::Normal; }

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
