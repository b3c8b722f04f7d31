/*
 * Keeps a slot for each finger dragging on the element and passes begin, drag and end on, first to
 * the event bound in scene data and then to the code listeners. A begin claims a slot, drags
 * record movement in it under the EventSystem's pass number, and an end or a disable frees it.
 * Readers compare that number with the current pass, so movement from an earlier pass reads as
 * zero without being cleared.
 */
#include "platform/ui/DragArea.h"

#include <algorithm>

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace engine::ui {

int DragArea::addListener(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void DragArea::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

int DragArea::dragCount() const {
    return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.active; }));
}

template <class Self>
auto* DragArea::find(Self& self, PointerId pointer) {
    decltype(&self.fingers_[0]) found = nullptr;
    for (auto& f : self.fingers_)
        if (f.active && f.last.pointerId == pointer) found = &f;
    return found;
}

const DragArea::Finger* DragArea::first() const {
    const Finger* best = nullptr;
    // Slots are reused, so their position says nothing about age; the lowest `order` is the
    // earliest drag.
    for (const auto& f : fingers_)
        if (f.active && (!best || f.order < best->order)) best = &f;
    return best;
}

std::uint64_t DragArea::currentPass() const {
    const EventSystem* events = runtime().services().find<EventSystem>();
    return events ? events->passCount() : 0;
}

Vec2 DragArea::frameDelta(PointerId pointer) const {
    const Finger* f = find(*this, pointer);
    return f && f->pass == currentPass() ? f->delta : Vec2(0);
}

Vec2 DragArea::frameDelta() const {
    const Finger* f = first();
    return f && f->pass == currentPass() ? f->delta : Vec2(0);
}

std::optional<PointerEventData> DragArea::latest() const {
    const Finger* f = first();
    if (!f) return std::nullopt;
    PointerEventData event = f->last;
    event.delta = f->pass == currentPass() ? f->delta : Vec2(0);
    return event;
}

// Several events of one finger in one pass (a release right after a move) add up.
void DragArea::record(Finger& finger, const PointerEventData& event) {
    const std::uint64_t pass = currentPass();
    // Moves of (3, 0) and (2, 1) in pass 7 give (5, 1); the first move in pass 8 starts from zero
    // again.
    finger.delta = (finger.pass == pass ? finger.delta : Vec2(0)) + event.delta;
    finger.pass = pass;
    finger.last = event;
}

void DragArea::onBeginDrag(const PointerEventData& event) {
    Finger* f = find(*this, event.pointerId);
    if (!f) {
        const auto free = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& x) { return !x.active; });
        // With all slots taken the begin is dropped, and onDrag and onEndDrag then find no slot,
        // so listeners don't hear part of a drag.
        if (free == fingers_.end()) return;
        f = &*free;
        *f = Finger{true, ++begun_, 0, Vec2(0), event};
    }
    tell(DragPhase::Begin, event, onBeginDragEvent);
}

void DragArea::onDrag(const PointerEventData& event) {
    Finger* f = find(*this, event.pointerId);
    if (!f) return;
    record(*f, event);
    tell(DragPhase::Drag, event, onDragEvent);
}

void DragArea::onEndDrag(const PointerEventData& event) {
    Finger* f = find(*this, event.pointerId);
    if (!f) return;
    // Freed before the telling, so dragCount() and frameDelta() called from an End listener
    // already leave this finger out.
    f->active = false;
    tell(DragPhase::End, event, onEndDragEvent);
}

void DragArea::onDisable() {
    // No End is told here; later events of these fingers find no slot and are ignored until a new
    // begin.
    for (auto& f : fingers_) f.active = false;
}

void DragArea::tell(DragPhase phase, const PointerEventData& event, const Event& bound) {
    // Invoking an event copies its handler list; one with nothing bound is skipped.
    if (!bound.bindings.empty() || bound.listenerCount() > 0) bound.invoke();
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(phase, event);
}

STEADY_REGISTER(DragArea) {
    r.field("useDragThreshold", &DragArea::useDragThreshold)
        .field("onBeginDrag", &DragArea::onBeginDragEvent)
        .field("onDrag", &DragArea::onDragEvent)
        .field("onEndDrag", &DragArea::onEndDragEvent);
}

}  // namespace engine::ui
