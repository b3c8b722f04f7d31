#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

float deadZone(float v, float zone) {
    const float m = std::abs(v);
    if (m <= zone) return 0;
    return std::copysign(std::min((m - zone) / (1 - zone), 1.0f), v);
}

// Radial, so a stick pushed diagonally is not cut to an axis by per-axis zones.
Vec2 stickDeadZone(Vec2 v, float zone) {
    // (0.3, 0.4) has length 0.5; with a zone of 0.2 it keeps its direction and gets length 0.3 /
    // 0.8 = 0.375. A corner such as (1, 1) is capped at length 1.
    const float m = glm::length(v);
    if (m <= zone) return Vec2(0);
    return v / m * std::min((m - zone) / (1 - zone), 1.0f);
}

}  // namespace

Input::Input(InputBindings bindings) { setBindings(std::move(bindings)); }

Input::~Input() {
    // The hook holds a reference to this object, so it must not outlive it. Without install()
    // there is no hook to remove.
    if (runtime_) runtime_->removeHook(hook_);
}

Input& Input::install(Runtime& runtime, InputBindings bindings) {
    Input& input = runtime.services().emplace<Input>(std::move(bindings));
    input.runtime_ = &runtime;
    // Unscaled time keeps per-second sources working while the game's time is slowed or paused.
    input.hook_ = runtime.addHook(FramePhase::Input, [&input, &runtime] { input.advance(runtime.time().unscaledDeltaTime()); });
    return input;
}

void Input::setBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // actions_ matches bindings_.actions index by index, so both change together. The states start
    // afresh: a button held across the change reads as newly pressed on the next step.
    actions_.assign(bindings_.actions.size(), ActionState{});
}

// ---- named inputs

const Input::ActionState* Input::action(std::string_view name) const {
    for (size_t i = 0; i < bindings_.actions.size(); ++i)
        if (bindings_.actions[i].name == name) return &actions_[i];
    // Each unknown name is logged once, not on every frame that asks for it.
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
        reportedUnknown_.emplace_back(name);
        Log::error("Input: no button or axis named \"" + std::string(name) + "\" in the input table");
    }
    return nullptr;
}

// Bypasses action(), so asking about a missing name does not report it as an error there.
bool Input::hasInput(std::string_view name) const { return bindings_.find(name) != nullptr; }

bool Input::getButton(std::string_view name) const {
    const ActionState* a = action(name);
    return a && a->held;
}

bool Input::getButtonDown(std::string_view name) const {
    const ActionState* a = action(name);
    // Works on the name as a whole: pressing a second key of the same button while the first is
    // held is no new press.
    return a && a->held && !a->wasHeld;
}

bool Input::getButtonUp(std::string_view name) const {
    const ActionState* a = action(name);
    return a && !a->held && a->wasHeld;
}

float Input::getAxis(std::string_view name) const {
    const ActionState* a = action(name);
    return a ? a->value : 0.0f;
}

// ---- devices

bool Input::getKey(Key key) const { return keys_[static_cast<size_t>(key)].held; }
bool Input::getKeyDown(Key key) const { return keys_[static_cast<size_t>(key)].pressed(); }
bool Input::getKeyUp(Key key) const { return keys_[static_cast<size_t>(key)].released(); }
// Mouse and controller buttons count too, as advance() gathers all three.
bool Input::anyKey() const { return anyKeyHeld_; }
bool Input::anyKeyDown() const { return anyKeyPressed_; }

bool Input::getMouseButton(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].held; }
bool Input::getMouseButtonDown(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].pressed(); }
bool Input::getMouseButtonUp(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].released(); }

// An id of 0 or more is a connected controller, -1 a free slot, and -2 a removed one whose
// releases are still to be shown.
int Input::gamepadCount() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.id >= 0; }));
}

// ---- feeding

void Input::setWindowSize(Vec2 points, Vec2 pixels) {
    // Empty sizes are ignored and the last good one kept, because advance() divides by the size in
    // points.
    if (points.x > 0 && points.y > 0) windowPoints_ = points;
    if (pixels.x > 0 && pixels.y > 0) windowPixels_ = pixels;
}

void Input::keyChanged(Key key, bool down) {
    const auto k = static_cast<size_t>(key);
    if (k < keys_.size()) keys_[k].press(down);
}

void Input::mouseButtonChanged(MouseButton button, bool down) {
    const auto b = static_cast<size_t>(button);
    if (b < mouseButtons_.size()) mouseButtons_[b].press(down);
}

void Input::mouseMoved(Vec2 position, Vec2 delta) {
    pointerPoints_ = position;
    // Moves add up until the next step; y is flipped so that up is positive.
    pendingMouseDelta_ += Vec2(delta.x, -delta.y);
}

void Input::mouseWheel(Vec2 notches) { pendingScroll_ += notches; }

Input::Pad* Input::pad(int id, bool create) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    if (!create) return nullptr;
    for (Pad& p : pads_)
        if (p.id < 0) {
            // The slot is cleared first so a new controller does not inherit the buttons and axes
            // of the previous one.
            p = Pad{};
            p.id = id;
            return &p;
        }
    return nullptr;  // more controllers than slots: the extra one is ignored
}

void Input::padButtonChanged(int id, PadButton button, bool down) {
    const auto b = static_cast<size_t>(button);
    // There is no separate connect step: the first event from an unknown id claims a slot.
    if (Pad* p = pad(id, true); p && b < p->buttons.size()) p->buttons[b].press(down);
}

void Input::padAxisChanged(int id, PadAxis axis, float value) {
    const auto a = static_cast<size_t>(axis);
    if (Pad* p = pad(id, true); p && a < p->raw.size()) p->raw[a] = std::clamp(value, -1.0f, 1.0f);
}

void Input::padRemoved(int id) {
    if (Pad* p = pad(id, false)) {
        for (Track& t : p->buttons) t.press(false);
        p->raw.fill(0);
        // From here on the old id no longer matches, so the same controller coming back claims a
        // slot anew.
        p->id = -2;  // released on the next step, then free
    }
}

// Takes fractions of the window with y down and gives pixels with y up: y 0.25 in a window 800
// pixels high becomes 600.
Vec2 Input::touchPixels(Vec2 f) const { return Vec2(f.x * windowPixels_.x, (1 - f.y) * windowPixels_.y); }

Input::TouchSlot* Input::findTouch(std::int64_t finger) {
    // A touch whose end is recorded no longer matches, so a quick second tap with the same finger
    // id gets its own slot.
    for (TouchSlot& t : touchSlots_)
        if (t.used && t.finger == finger && !t.endPending && !t.cancelPending && t.phase != TouchPhase::Ended &&
            t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void Input::touchDown(std::int64_t finger, Vec2 position) {
    // A repeated down for a finger already tracked changes nothing; when no slot is free, the new
    // touch is dropped.
    if (findTouch(finger)) return;
    for (TouchSlot& t : touchSlots_)
        if (!t.used) {
            t = TouchSlot{};
            t.used = true;
            t.finger = finger;
            t.position = touchPixels(position);
            // Held as a flag so that a tap that begins and ends between two steps still shows
            // Began, then Ended a step later.
            t.beganPending = true;
            return;
        }
}

void Input::touchMoved(std::int64_t finger, Vec2 position) {
    if (TouchSlot* t = findTouch(finger)) t->position = touchPixels(position);
}

void Input::touchUp(std::int64_t finger, Vec2 position) {
    if (TouchSlot* t = findTouch(finger)) {
        t->position = touchPixels(position);
        t->endPending = true;
    }
}

// Takes effect at the next step like any other release, so the getters still report buttons going
// up. Touches are cancelled, not ended, so they need not pass for completed taps.
void Input::releaseAll() {
    for (Track& t : keys_) t.press(false);
    for (Track& t : mouseButtons_) t.press(false);
    for (Pad& p : pads_) {
        for (Track& t : p.buttons) t.press(false);
        p.raw.fill(0);
    }
    for (TouchSlot& t : touchSlots_)
        if (t.used && !t.endPending && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            t.cancelPending = true;
    pendingMouseDelta_ = Vec2(0);
}

// Blocked: as a release of everything, and a press made since the last frame is not seen either.
void Input::dropAll() {
    releaseAll();
    for (Track& t : keys_) t.drop();
    for (Track& t : mouseButtons_) t.drop();
    for (Pad& p : pads_)
        for (Track& t : p.buttons) t.drop();
    pendingScroll_ = Vec2(0);
}

// ---- the frame step

void Input::advance(float dt) {
    if (blocked_) dropAll();
    anyKeyHeld_ = anyKeyPressed_ = false;
    for (Track& t : keys_) {
        t.step();
        anyKeyHeld_ = anyKeyHeld_ || t.held;
        anyKeyPressed_ = anyKeyPressed_ || t.pressed();
    }
    for (Track& t : mouseButtons_) {
        t.step();
        anyKeyHeld_ = anyKeyHeld_ || t.held;
        anyKeyPressed_ = anyKeyPressed_ || t.pressed();
    }
    stepPads();
    mouseDelta_ = std::exchange(pendingMouseDelta_, Vec2(0));
    scrollDelta_ = std::exchange(pendingScroll_, Vec2(0));
    mousePosition_ = Vec2(pointerPoints_.x * windowPixels_.x / windowPoints_.x,
                          windowPixels_.y - pointerPoints_.y * windowPixels_.y / windowPoints_.y);
    stepTouches();
    stepActions(dt);
}

void Input::stepPads() {
    padActive_ = false;
    for (Pad& p : pads_) {
        if (p.id == -1) continue;
        for (Track& t : p.buttons) {
            t.step();
            anyKeyHeld_ = anyKeyHeld_ || t.held;
            anyKeyPressed_ = anyKeyPressed_ || t.pressed();
        }
        const float stick = bindings_.stickDeadZone, trigger = bindings_.triggerDeadZone;
        const Vec2 left = stickDeadZone(Vec2(p.raw[0], p.raw[1]), stick);
        const Vec2 right = stickDeadZone(Vec2(p.raw[2], p.raw[3]), stick);
        p.value = {left.x, left.y, right.x, right.y, deadZone(p.raw[4], trigger), deadZone(p.raw[5], trigger)};
        padActive_ = padActive_ ||
                     std::any_of(p.buttons.begin(), p.buttons.end(), [](const Track& t) { return t.held; }) ||
                     std::any_of(p.value.begin(), p.value.end(), [](float v) { return v != 0; });
        // A removed controller shows its releases for one frame, then frees its slot.
        if (p.id == -2 && std::none_of(p.buttons.begin(), p.buttons.end(), [](const Track& t) { return t.held; }))
            p.id = std::any_of(p.buttons.begin(), p.buttons.end(), [](const Track& t) { return t.wasHeld; }) ? -2 : -1;
    }
}

void Input::stepTouches() {
    touchCount_ = 0;
    for (size_t i = 0; i < touchSlots_.size(); ++i) {
        TouchSlot& t = touchSlots_[i];
        if (!t.used) continue;
        // The final phase was shown last frame, so the slot is freed now.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (!t.beganPending) {
                t.used = false;
                continue;
            }
        }
        Vec2 delta(0);
        // Began goes first even when an end is already waiting; the end flags stay set and are
        // handled on the next step.
        if (t.beganPending) {
            t.phase = TouchPhase::Began;
            t.beganPending = false;
        } else if (t.cancelPending || t.endPending) {
            // A cancel wins if both are waiting.
            t.phase = t.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            delta = t.position - t.framePosition;
            t.cancelPending = t.endPending = false;
        } else {
            delta = t.position - t.framePosition;
            t.phase = delta != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.framePosition = t.position;
        // touches_ is packed, so a touch may change its place there, while its id is the slot
        // index and holds for as long as the touch lasts.
        touches_[static_cast<size_t>(touchCount_++)] = Touch{static_cast<int>(i), t.position, delta, t.phase};
    }
}

bool Input::buttonHeld(const InputSource& s) const {
    // A negative code turns into a huge index, so the bounds checks below reject it as well and it
    // reads as not held.
    const auto code = static_cast<size_t>(s.code);
    switch (s.kind) {
        case InputSource::Kind::Key: return code < keys_.size() && keys_[code].held;
        case InputSource::Kind::MouseButton: return code < mouseButtons_.size() && mouseButtons_[code].held;
        case InputSource::Kind::PadButton:
            return std::any_of(pads_.begin(), pads_.end(),
                               [&](const Pad& p) { return p.id != -1 && code < p.buttons.size() && p.buttons[code].held; });
        default: return false;
    }
}

float Input::sourceValue(const InputSource& s, float dt, bool& held) const {
    float v = 0;
    switch (s.kind) {
        case InputSource::Kind::PadAxis: {
            const auto code = static_cast<size_t>(s.code);
            // The strongest deflection among all controllers wins with its sign kept: -0.8 and 0.5
            // give -0.8.
            for (const Pad& p : pads_)
                if (p.id != -1 && code < p.value.size() && std::abs(p.value[code]) > std::abs(v)) v = p.value[code];
            // Lets a stick or trigger act as a button. It only ever sets `held`, so a key already
            // holding the action is not undone.
            if (std::abs(v) >= bindings_.pressThreshold) held = true;
            break;
        }
        case InputSource::Kind::MouseX: v = mouseDelta_.x; break;
        case InputSource::Kind::MouseY: v = mouseDelta_.y; break;
        case InputSource::Kind::MouseWheel: v = scrollDelta_.y; break;
        default: break;
    }
    // A per-second source becomes an amount for this frame: 0.5 at scale 100 over 0.02 s gives 1.
    return v * s.scale * (s.perSecond ? dt : 1.0f);
}

void Input::stepActions(float dt) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        const InputAction& def = bindings_.actions[i];
        ActionState& state = actions_[i];
        const bool positive = std::any_of(def.positive.begin(), def.positive.end(), [&](const auto& s) { return buttonHeld(s); });
        const bool negative = std::any_of(def.negative.begin(), def.negative.end(), [&](const auto& s) { return buttonHeld(s); });
        bool held = positive || negative;
        // Buttons and sticks saturate at ±1 together; mouse motion and rates do not.
        float bounded = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
        float unbounded = 0;
        for (const InputSource& s : def.axes) {
            const float v = sourceValue(s, dt, held);
            if (s.kind == InputSource::Kind::PadAxis && !s.perSecond) bounded += v;
            else unbounded += v;
        }
        // The old state has to be saved before it is overwritten, since getButtonDown() and
        // getButtonUp() compare the two.
        state.wasHeld = state.held;
        state.held = held;
        // A key (+1) and a stick at 0.5 sum to 1.5 and are held to 1; a mouse motion of 3 is then
        // added in full, giving 4.
        state.value = std::clamp(bounded, -1.0f, 1.0f) + unbounded;
    }
}

}  // namespace engine
