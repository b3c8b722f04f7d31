#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Runtime.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::ui {

namespace {

constexpr std::size_t kMouseSlots = 3;
constexpr std::size_t kExpectedFingers = 10;
constexpr std::size_t kExpectedDepth = 16;

GameObject* parentOf(GameObject* object) {
    Transform* parent = object->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

template <class Handler>
bool hasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<const Handler*>(c.get())) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
    queue_.reserve(64);
    working_.reserve(64);
    chain_.reserve(kExpectedDepth);
    pointers_.resize(kMouseSlots);
    const PointerId mouseIds[kMouseSlots] = {mouseLeftPointer, mouseRightPointer, mouseMiddlePointer};
    for (std::size_t i = 0; i < kMouseSlots; ++i) {
        // These slots belong to the mouse for good, and mouse() finds them by button value, so the
        // order here has to match PointerButton.
        pointers_[i].id = mouseIds[i];
        pointers_[i].inUse = true;
        pointers_[i].button = static_cast<PointerButton>(i);
    }
    pointers_.reserve(kMouseSlots + kExpectedFingers);
    for (auto& p : pointers_) p.hovered.reserve(kExpectedDepth);
    hook_ = runtime_.addHook(FramePhase::UI, [this] { process(); });
}

// The hook holds `this`, so it must not outlive the object.
EventSystem::~EventSystem() { runtime_.removeHook(hook_); }

EventSystem& EventSystem::install(Runtime& runtime) { return runtime.services().emplace<EventSystem>(runtime); }

void EventSystem::setScreenSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    changed();
}

void EventSystem::push(const PointerInput& input) { queue_.push_back(input); }

void EventSystem::process() {
    ++passes_;
    changed();
    // Handlers may push input of their own; it waits for the next frame.
    std::swap(queue_, working_);
    mouseTravel_ = 0;
    for (const PointerInput& input : working_) apply(input);
    working_.clear();
    for (auto& p : pointers_)
        if (p.inUse) flush(p);
}

// The left button's slot hovers for the whole mouse; otherwise an element would be entered once
// per button.
bool EventSystem::hovers(const Pointer& p) const { return p.touch ? p.pressed : p.id == mouseLeftPointer && mousePresent_; }

GameObject* EventSystem::hitAt(Vec2 windowPoint) {
    if (width_ <= 0 || height_ <= 0) return nullptr;
    // Built on the first hit after changed() and shared by the hits that follow until something
    // calls changed() again.
    if (!layoutValid_) {
        layout_.build(CanvasRegistry::of(runtime_), width_, height_);
        layoutValid_ = true;
    }
    return layout_.hit(windowPoint);
}

GameObject* EventSystem::elementAt(Vec2 windowPoint) { return hitAt(windowPoint); }

bool EventSystem::isPressed(PointerId pointer) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& p) { return p.inUse && p.id == pointer && p.pressed; });
}

EventSystem::Pointer* EventSystem::findTouch(PointerId finger) {
    for (std::size_t i = kMouseSlots; i < pointers_.size(); ++i)
        if (pointers_[i].inUse && pointers_[i].id == finger) return &pointers_[i];
    return nullptr;
}

EventSystem::Pointer& EventSystem::claimTouch(PointerId finger) {
    Pointer* slot = nullptr;
    for (std::size_t i = kMouseSlots; i < pointers_.size() && !slot; ++i)
        if (!pointers_[i].inUse) slot = &pointers_[i];
    if (!slot) {
        // This can move the whole vector, so a Pointer reference taken before the call must not be
        // used after it.
        slot = &pointers_.emplace_back();
        slot->hovered.reserve(kExpectedDepth);
    }
    slot->id = finger;
    slot->touch = true;
    slot->inUse = true;
    return *slot;
}

PointerEventData EventSystem::eventData(const Pointer& p) const {
    const float h = static_cast<float>(height_);
    PointerEventData e;
    e.pointerId = p.id;
    e.touch = p.touch;
    e.button = p.button;
    e.position = {p.position.x, h - p.position.y};
    // Handlers get y up while input comes y down, so the y difference is reversed: from window y
    // 100 to 90 the delta is +10. At height 600 those positions are reported as 500 and 510.
    e.delta = {p.position.x - p.reported.x, p.reported.y - p.position.y};
    e.pressPosition = {p.pressPosition.x, h - p.pressPosition.y};
    e.dragging = p.dragging;
    e.screenWidth = width_;
    e.screenHeight = height_;
    return e;
}

void EventSystem::apply(const PointerInput& input) {
    switch (input.action) {
        case PointerAction::MouseMove:
            if (mousePresent_) mouseTravel_ += glm::length(input.position - pointers_[0].position);
            mousePresent_ = true;
            for (std::size_t i = 0; i < kMouseSlots; ++i) pointers_[i].position = input.position;
            break;
        case PointerAction::MouseDown:
            ++presses_;
            mousePresent_ = true;
            for (std::size_t i = 0; i < kMouseSlots; ++i) pointers_[i].position = input.position;
            flushMouse();
            press(mouse(input.button), input.button);
            break;
        case PointerAction::MouseUp:
            ++presses_;
            for (std::size_t i = 0; i < kMouseSlots; ++i) pointers_[i].position = input.position;
            flushMouse();
            release(mouse(input.button), false);
            break;
        case PointerAction::MouseLeave:
            flushMouse();
            mousePresent_ = false;
            updateHover(mouse(PointerButton::Left), nullptr);
            break;
        case PointerAction::TouchDown: {
            // A finger that went down again without coming up lost its release somewhere.
            ++presses_;
            if (Pointer* stale = findTouch(input.finger)) lift(*stale, true);
            Pointer& p = claimTouch(input.finger);
            p.position = p.reported = input.position;
            press(p, PointerButton::Left);
            break;
        }
        case PointerAction::TouchMove:
            ++presses_;
            if (Pointer* p = findTouch(input.finger)) p->position = input.position;
            break;
        case PointerAction::TouchUp:
            ++presses_;
            if (Pointer* p = findTouch(input.finger)) {
                p->position = input.position;
                flush(*p);
                lift(*p, false);
            }
            break;
        case PointerAction::TouchCancel:
            if (Pointer* p = findTouch(input.finger)) lift(*p, true);
            break;
        case PointerAction::CancelAll:
            for (std::size_t i = 0; i < pointers_.size(); ++i) {
                Pointer& p = pointers_[i];
                if (!p.inUse) continue;
                if (p.touch) lift(p, true);
                else release(p, true);
            }
            break;
    }
}

void EventSystem::flushMouse() {
    for (std::size_t i = 0; i < kMouseSlots; ++i) flush(pointers_[i]);
}

void EventSystem::flush(Pointer& p) {
    if (hovers(p)) updateHover(p, hitAt(p.position));
    if (p.pressed && p.position != p.reported) drag(p);
    // Moved on last, because eventData() measures the delta from it.
    p.reported = p.position;
}

void EventSystem::lift(Pointer& p, bool cancelled) {
    // Up, click and end of drag come before the exit, which needs the slot's hover list.
    release(p, cancelled);
    updateHover(p, nullptr);
    p.inUse = false;
}

void EventSystem::press(Pointer& p, PointerButton button) {
    // A second down without an up in between ends the first press as cancelled, so its target gets
    // an up but no click.
    if (p.pressed) release(p, true);
    p.pressed = true;
    p.button = button;
    p.pressPosition = p.reported = p.position;
    p.dragging = false;
    p.eligibleForClick = true;

    const Ref<GameObject> leaf(hitAt(p.position));
    // A touch has no hover before it lands, so its enter is sent here, ahead of the down. The
    // mouse got its own from flushMouse().
    if (p.touch) updateHover(p, leaf.get());
    const PointerEventData e = eventData(p);
    GameObject* target = handlerObject<PointerDownHandler>(leaf.get());
    if (target) deliver<PointerDownHandler>(*target, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    GameObject* click = handlerObject<PointerClickHandler>(leaf.get());
    // The nearest down handler takes the press, and the nearest click handler does so when there
    // is none. release() sends a click just to this object, so a down handler nested inside a
    // click handler keeps the click from its parent.
    p.pressTarget.reset(target ? target : click);
    GameObject* dragged = handlerObject<DragHandler>(leaf.get());
    p.dragTarget.reset(dragged);
    p.useThreshold = true;
    if (dragged)
        for (const auto& c : dragged->components())
            if (const auto* h = dynamic_cast<const DragHandler*>(c.get()); h && c->isActiveAndEnabled())
                p.useThreshold = p.useThreshold && h->usesDragThreshold();
}

void EventSystem::drag(Pointer& p) {
    GameObject* target = p.dragTarget.get();
    // With nothing to drag, the press stays eligible for a click however far the pointer wanders,
    // provided it is released over the same widget.
    if (!target) return;
    if (!p.dragging) {
        // With a threshold of 10, a move of (3, 4) from the press is 5 long and waits, while (6,
        // 8) is exactly 10 and begins. Movement held back is not added later: two steps of 6 in a
        // line begin on the second with a delta of 6.
        if (p.useThreshold && glm::length(p.position - p.pressPosition) < dragThreshold) return;
        p.dragging = true;
        // The begin carries the same delta as the drag sent right after it, so a handler that adds
        // up movement should count one of them. DragArea counts the drag.
        const PointerEventData begin = eventData(p);
        deliver<BeginDragHandler>(*target, [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
    }
    const PointerEventData e = eventData(p);
    // A drag taken by something else ends the press: the button under the finger lets go.
    if (p.pressTarget.get() != p.dragTarget.get()) {
        // When one object holds both the press and the drag this is skipped, and it can still get
        // a click on release.
        if (GameObject* pressed = p.pressTarget.get())
            deliver<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
        p.eligibleForClick = false;
        // Cleared so that release() does not send a second up.
        p.pressTarget.reset();
    }
    if (GameObject* still = p.dragTarget.get()) deliver<DragHandler>(*still, [&](DragHandler& h) { h.onDrag(e); });
}

void EventSystem::release(Pointer& p, bool cancelled) {
    // lift() and CancelAll call this for pointers that may not be down.
    if (!p.pressed) return;
    // Looked up before the up handlers run, so what they move does not change where the release
    // landed. A cancelled release has no leaf and therefore no click.
    const Ref<GameObject> leaf(cancelled ? nullptr : hitAt(p.position));
    const PointerEventData e = eventData(p);
    if (GameObject* pressed = p.pressTarget.get()) {
        deliver<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
        if (!cancelled && p.eligibleForClick && handlerObject<PointerClickHandler>(leaf.get()) == pressed)
            deliver<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    }
    if (p.dragging)
        if (GameObject* dragged = p.dragTarget.get())
            deliver<EndDragHandler>(*dragged, [&](EndDragHandler& h) { h.onEndDrag(e); });
    // Cleared after the handlers, so isPressed() still answers true inside them.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pressTarget.reset();
    p.dragTarget.reset();
}

void EventSystem::updateHover(Pointer& p, GameObject* leaf) {
    // A first entry that reads null must not match a null leaf, or the parents still in the list
    // would get no exit.
    const bool same = p.hovered.empty() ? leaf == nullptr : p.hovered.front().get() == leaf && leaf;
    if (same) return;
    chain_.clear();
    for (GameObject* o = leaf; o; o = parentOf(o)) chain_.push_back(o);
    const PointerEventData e = eventData(p);
    // Exits go out before enters, and objects in both chains hear nothing: moving from one button
    // to another in the same panel exits the first and enters the second, while the panel stays
    // hovered.
    for (const auto& old : p.hovered)
        if (GameObject* o = old.get(); o && std::find(chain_.begin(), chain_.end(), o) == chain_.end())
            deliver<PointerExitHandler>(*o, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    for (GameObject* o : chain_) {
        const bool wasIn = std::any_of(p.hovered.begin(), p.hovered.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
        if (!wasIn) deliver<PointerEnterHandler>(*o, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
    }
    p.hovered.clear();
    for (GameObject* o : chain_) p.hovered.emplace_back(o);
}

template <class Handler, class Call>
bool EventSystem::deliver(GameObject& object, const Call& call) {
    bool any = false;
    // By index: a handler may add components to the object it runs on.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Behaviour* b = object.components()[i].get();
        if (!b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(b)) {
            call(*h);
            any = true;
        }
    }
    // The next hit has to see what the handlers did to the UI.
    if (any) changed();
    return any;
}

template <class Handler>
GameObject* EventSystem::handlerObject(GameObject* from) {
    // Starts at the object itself, so a label without handlers resolves to the button around it.
    // Disabled handlers don't count.
    for (GameObject* o = from; o; o = parentOf(o))
        if (hasHandler<Handler>(*o)) return o;
    return nullptr;
}

}  // namespace engine::ui
