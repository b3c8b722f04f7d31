/*
 * Registers the pointer events of EventTrigger as fields, so scene data can bind handlers to them
 * under names without the `Event` ending that sets the members apart from the handler methods.
 */
#include "platform/ui/EventTrigger.h"

#include "engine/Registration.h"

namespace engine::ui {

STEADY_REGISTER(EventTrigger) {
    r.field("onPointerEnter", &EventTrigger::onPointerEnterEvent)
        .field("onPointerExit", &EventTrigger::onPointerExitEvent)
        .field("onPointerDown", &EventTrigger::onPointerDownEvent)
        .field("onPointerUp", &EventTrigger::onPointerUpEvent)
        .field("onPointerClick", &EventTrigger::onPointerClickEvent)
        .field("onBeginDrag", &EventTrigger::onBeginDragEvent)
        .field("onDrag", &EventTrigger::onDragEvent)
        .field("onEndDrag", &EventTrigger::onEndDragEvent);
}

}  // namespace engine::ui
