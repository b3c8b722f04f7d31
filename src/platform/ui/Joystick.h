#pragma once
#include <optional>
#include <span>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

// Fixed: the background stays where it was laid out. Dynamic: it jumps to where the finger
// lands inside the joystick's area and goes back when the finger lifts.
enum class JoystickMode { Fixed, Dynamic };
std::span<const EnumName<JoystickMode>> enumNames(JoystickMode);

// An on-screen stick. The finger that presses the joystick's area drags the handle up to
// `handleRange` canvas units from the background's centre; the axes are the handle's offset
// over that range, each in -1..1 and together inside the unit circle. Inside `deadZone` (a
// fraction of the range) they read 0, and beyond it they grow from 0 again, so the stick
// starts smoothly. Lifting the finger snaps the handle back to the centre. Other fingers on
// the area are ignored while one holds the stick.
//
// The handle is a child of the background, anchored at its centre; in dynamic mode the
// background is a child of the joystick's area.
class Joystick : public Behaviour, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 100;
    float deadZone = 0.1f;
    JoystickMode mode = JoystickMode::Fixed;

    Vec2 value() const { return value_; }
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    bool held() const { return finger_.has_value(); }

    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    bool usesDragThreshold() const override { return false; }

protected:
    void onDisable() override;

private:
    void follow(const PointerEventData& event);
    void release();

    std::optional<PointerId> finger_;
    Vec2 value_{0};
    Vec2 restPosition_{0};  // the background's anchored position before a dynamic press moved it
};

}  // namespace engine::ui
