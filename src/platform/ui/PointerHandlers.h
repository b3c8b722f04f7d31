#pragma once
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

// A component takes pointer events by deriving from the handler interfaces below. The event
// system hits the topmost element under a pointer and passes each event to the first object,
// from the element up through its parents, that has an active and enabled component handling
// it; every such component on that object receives it. Enter and exit go to each object of the
// hierarchy the pointer entered or left.

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
};

class PointerEnterHandler : public virtual PointerHandler {
public:
    virtual void onPointerEnter(const PointerEventData& event) = 0;
};

class PointerExitHandler : public virtual PointerHandler {
public:
    virtual void onPointerExit(const PointerEventData& event) = 0;
};

// A press; the object that took it gets the matching up event, wherever the pointer is then.
class PointerDownHandler : public virtual PointerHandler {
public:
    virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler : public virtual PointerHandler {
public:
    virtual void onPointerUp(const PointerEventData& event) = 0;
};

// A release over the same object that took the press, unless a drag elsewhere took the
// pointer or the touch was cancelled.
class PointerClickHandler : public virtual PointerHandler {
public:
    virtual void onPointerClick(const PointerEventData& event) = 0;
};

// Drags go to the object under the press that has a drag handler. By default a drag begins
// once the pointer has moved the event system's drag threshold from where it was pressed, so
// a tap with a shaking finger stays a tap; widgets that follow the pointer at once say no.
class DragHandler : public virtual PointerHandler {
public:
    virtual void onDrag(const PointerEventData& event) = 0;
    virtual bool usesDragThreshold() const { return true; }
};

class BeginDragHandler : public virtual PointerHandler {
public:
    virtual void onBeginDrag(const PointerEventData& event) = 0;
};

// After the last drag event: on release, or on a cancelled touch.
class EndDragHandler : public virtual PointerHandler {
public:
    virtual void onEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine::ui
