#pragma once
#include <span>

#include "engine/Event.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;

// The direction in which the value grows on screen.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumName<SliderDirection>> enumNames(SliderDirection);

// A value between `minValue` and `maxValue` (either may be the larger), rounded to whole
// numbers when asked. The value changes only through the setters, which keep it in range;
// all but `setValueWithoutNotify` raise `onValueChanged` with the new value (a float), and
// only when the value really changed.
//
// The slider lays out its parts itself: the fill rectangle's anchors along the slider's axis
// span the filled part (a Filled image there gets the fill amount instead, its fill method and
// origin as authored), and the handle's anchors sit at the value.
//
// A press on the slider, and every drag after it, sets the value where the pointer is along
// the track: the handle's parent rectangle, else the fill's parent, else the slider's own.
class Slider : public Selectable, public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const;
    // 0 at `minValue`, 1 at `maxValue`; 0 when the two are equal.
    float normalizedValue() const;

    // Clamps (and rounds) `v`; raises onValueChanged if the value changed. NaN is ignored.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float n);
    // Changing the range or the rounding brings the value into line, and notifies if it moved.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);

    // Puts the fill and the handle where the value says; value changes do it themselves.
    void layoutParts() const;

    void onPointerDown(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    bool usesDragThreshold() const override { return false; }

    // The scene-data registration; a member so that it reaches the private fields.
    static void reflect(TypeBuilder<Slider>& r);

protected:
    void awake() override;

private:
    float constrain(float v) const;
    void follow(const PointerEventData& event);
    void settle(float before, bool notify);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;  // scene data may put it out of range until awake
};

}  // namespace engine::ui
