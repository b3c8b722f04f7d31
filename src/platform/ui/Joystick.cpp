/*
 * Turns one finger's press, drag and lift into a handle position and an axis value. A press claims
 * the finger, follow recomputes everything from the current pointer position, and release undoes
 * it all. No movement is accumulated between events, so a skipped drag leaves no error behind.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

std::span<const EnumName<JoystickMode>> enumNames(JoystickMode) {
    static constexpr EnumName<JoystickMode> names[] = {{"Fixed", JoystickMode::Fixed}, {"Dynamic", JoystickMode::Dynamic}};
    return names;
}

namespace {

// The pointer relative to the centre of `element`'s rectangle, in its canvas units.
std::optional<Vec2> offsetFromCentre(const RectTransform& element, const PointerEventData& event) {
    const auto frame = elementFrame(element.gameObject(), event.screenWidth, event.screenHeight);
    const auto local = windowToElement(element.gameObject(), event.windowPosition(), event.screenWidth, event.screenHeight);
    if (!frame || !local) return std::nullopt;
    return *local - frame->rect.center();
}

}  // namespace

void Joystick::onPointerDown(const PointerEventData& event) {
    // A second finger cannot take over; without a background the press is not claimed at all.
    if (finger_ || event.button != PointerButton::Left) return;
    RectTransform* back = background.get();
    if (!back) return;
    finger_ = event.pointerId;
    if (mode == JoystickMode::Dynamic) {
        // Saved before the move below, since release puts the background back here.
        restPosition_ = back->anchoredPosition;
        if (const auto offset = offsetFromCentre(*back, event)) back->anchoredPosition += *offset;
    }
    follow(event);
}

void Joystick::onDrag(const PointerEventData& event) {
    // An empty `finger_` equals no pointer id, so drags without a claimed press are ignored.
    if (finger_ == event.pointerId) follow(event);
}

void Joystick::onPointerUp(const PointerEventData& event) {
    if (finger_ == event.pointerId) release();
}

// Disabling in mid-press must free the finger, or the next press would be refused.
void Joystick::onDisable() {
    if (finger_) release();
}

void Joystick::follow(const PointerEventData& event) {
    RectTransform* back = background.get();
    const auto offset = back ? offsetFromCentre(*back, event) : std::nullopt;
    // Written as a negation so that a NaN range is refused too; the last value and handle position
    // then stay.
    if (!offset || !(handleRange > 0)) return;
    Vec2 stick = *offset / handleRange;
    const float reach = glm::length(stick);
    // Beyond the range only the direction counts, which keeps the handle on the circle.
    if (reach > 1) stick /= reach;
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = stick * handleRange;

    const float dead = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 1.0f) : 0.0f;
    const float length = std::min(reach, 1.0f);
    // With a range of 100 and a dead zone of 0.1, a finger 55 units out gives (0.55 - 0.1) / 0.9 =
    // 0.5. The first test also covers zero length, and `dead` at 1 would make the divisor zero.
    if (length <= dead || dead >= 1) value_ = {0, 0};
    else value_ = stick / length * ((length - dead) / (1 - dead));
}

void Joystick::release() {
    finger_.reset();
    value_ = {0, 0};
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = {0, 0};
    if (mode == JoystickMode::Dynamic)
        if (RectTransform* back = background.get()) back->anchoredPosition = restPosition_;
}

STEADY_REGISTER(Joystick) {
    r.field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("mode", &Joystick::mode);
}

}  // namespace engine::ui
