#pragma once
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::ui {

// Binds the pointer events of its element to handlers in scene data, with no argument: a fire
// button's down and up, a crouch button held. It takes every kind of pointer event, so the
// element keeps the pointer through a drag that starts on it.
class EventTrigger : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    Event onPointerEnterEvent;
    Event onPointerExitEvent;
    Event onPointerDownEvent;
    Event onPointerUpEvent;
    Event onPointerClickEvent;
    Event onBeginDragEvent;
    Event onDragEvent;
    Event onEndDragEvent;

    void onPointerEnter(const PointerEventData&) override { raise(onPointerEnterEvent); }
    void onPointerExit(const PointerEventData&) override { raise(onPointerExitEvent); }
    void onPointerDown(const PointerEventData&) override { raise(onPointerDownEvent); }
    void onPointerUp(const PointerEventData&) override { raise(onPointerUpEvent); }
    void onPointerClick(const PointerEventData&) override { raise(onPointerClickEvent); }
    void onBeginDrag(const PointerEventData&) override { raise(onBeginDragEvent); }
    void onDrag(const PointerEventData&) override { raise(onDragEvent); }
    void onEndDrag(const PointerEventData&) override { raise(onEndDragEvent); }

private:
    // An event with nothing bound costs nothing; invoking one copies its handler list.
    static void raise(const Event& event) {
        if (!event.bindings.empty() || event.listenerCount() > 0) event.invoke();
    }
};

}  // namespace engine::ui
