/*
 * Keeps a number within a range, shows it through the fill and handle, and lets a pointer set it.
 * Each setter notes the effective value, changes a field and calls settle, which constrains the
 * value, lays out the parts and, if asked, notifies. Pointer input joins the same path: follow
 * turns the position into a fraction of the track and hands it to setNormalizedValue. Layout and
 * input must agree on axis and reversal, or the handle would part from the pointer.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// The unnamed parameter serves only to pick the overload for this enum. The table is static, so
// the returned span stays valid after the call.
std::span<const EnumName<SliderDirection>> enumNames(SliderDirection) {
    using D = SliderDirection;
    static constexpr EnumName<D> names[] = {
        {"LeftToRight", D::LeftToRight}, {"RightToLeft", D::RightToLeft},
        {"BottomToTop", D::BottomToTop}, {"TopToBottom", D::TopToBottom}};
    return names;
}

// The bounds are sorted first because std::clamp needs low not above high. With whole numbers in
// 0.5 to 3.5 the usable bounds are 1 and 3: 3.5 rounds to 4 and is brought back to 3. In 0.2 to
// 0.8 they would be 1 and 0, so rounding is skipped.
float Slider::constrain(float v) const {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    v = std::clamp(v, low, high);
    if (wholeNumbers_) {
        const float wholeLow = std::ceil(low);
        const float wholeHigh = std::floor(high);
        // A range without a whole number in it keeps the clamped value.
        if (wholeLow <= wholeHigh) v = std::clamp(std::round(v), wholeLow, wholeHigh);
    }
    return v;
}

// Constrained on reading too, since value_ may hold unchecked scene data before awake.
float Slider::value() const { return constrain(value_); }

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    // The signs cancel when the range runs downwards: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    return (value() - minValue_) / (maxValue_ - minValue_);
}

// `before` must be read through value() before any field changes, or the comparison would miss the
// move. The parts are laid out ahead of the event, so listeners find them in place. A listener
// that sets the current value again raises no further event.
void Slider::settle(float before, bool notify) {
    value_ = constrain(value_);
    layoutParts();
    if (notify && value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) {
    // NaN compares false with both bounds, so it would slip through the clamp and be stored.
    if (std::isnan(v)) return;
    const float before = value();
    value_ = v;
    settle(before, true);
}

void Slider::setValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    value_ = v;
    settle(before, false);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n)) return;
    // From 10 to 20, an n of 0.25 asks for 12.5, which setValue then rounds to 13 if whole numbers
    // are on.
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

// The constrained value replaces the old one for good: with 5 in 0 to 10, a minimum of 7 moves it
// to 7, and lowering the minimum again leaves it there.
void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    minValue_ = v;
    settle(before, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    maxValue_ = v;
    settle(before, true);
}

void Slider::setWholeNumbers(bool whole) {
    const float before = value();
    wholeNumbers_ = whole;
    settle(before, true);
}

// Scene data is read straight into the fields; the value is brought into line, silently, once
// it is all in.
void Slider::awake() { settle(value_, false); }

// Writes only the anchors on the slider's own axis; those across it stay as authored.
void Slider::layoutParts() const {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->getComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->setFillAmount(n);
        } else {
            // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, so it grows from
            // the opposite edge.
            fill->anchorMin[axis] = reversed ? 1 - n : 0;
            fill->anchorMax[axis] = reversed ? 1 : n;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        // Equal anchors keep the handle's length on this axis fixed by its sizeDelta, while the
        // anchor point moves along the track.
        handle->anchorMin[axis] = reversed ? 1 - n : n;
        handle->anchorMax[axis] = handle->anchorMin[axis];
    }
}

void Slider::onPointerDown(const PointerEventData& event) {
    Selectable::onPointerDown(event);
    follow(event);
}

void Slider::onDrag(const PointerEventData& event) { follow(event); }

void Slider::follow(const PointerEventData& event) {
    // Checked on each event, so a slider disabled in the middle of a drag stops following the
    // pointer.
    if (event.button != PointerButton::Left || !isActiveAndEnabled() || !isInteractable()) return;
    // The parent is measured, not the part itself, because the part's anchors are fractions of
    // that parent's rectangle. The fraction found below therefore lands the handle under the
    // pointer.
    const RectTransform* part = handleRect ? handleRect.get() : fillRect.get();
    const Transform* trackParent = part ? part->transform().parent() : nullptr;
    const GameObject& track = trackParent ? trackParent->gameObject() : gameObject();
    const auto frame = elementFrame(track, event.screenWidth, event.screenHeight);
    const auto local = windowToElement(track, event.windowPosition(), event.screenWidth, event.screenHeight);
    if (!frame || !local) return;
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float length = frame->rect.size()[axis];
    // Written as a negated test so that a NaN length is turned away along with zero and negative
    // ones, before the division.
    if (!(length > 0)) return;
    // On a track starting at 20 and 200 long, a pointer at 70 gives 0.25, or 0.75 when reversed.
    // Beyond either end the clamp holds the value at the limit.
    const float n = std::clamp(((*local)[axis] - frame->rect.min()[axis]) / length, 0.0f, 1.0f);
    setNormalizedValue(reversed ? 1 - n : n);
}

// The value and range are bound to the raw members, so writing them as fields skips constrain and
// layoutParts; the two registered setters run both.
void Slider::reflect(TypeBuilder<Slider>& r) {
    r.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
}

STEADY_REGISTER(Slider) { Slider::reflect(r); }

}  // namespace engine::ui
