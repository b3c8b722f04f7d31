/*
 * Takes the object's rotation at each enabling as the base and runs a ping-pong tween that turns
 * it away from that base and back.
 */
#include "frontend/SimpleRotate.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registration.h"
#include "engine/Transform.h"
#include "platform/tween/Tweens.h"

void SimpleRotate::onEnable() {
    // With no Panel set, the component's own object swings.
    if (!Panel) Panel.reset(&gameObject());
    engine::tween::Tweens& tweens = engine::tween::Tweens::of(runtime());
    // A second showing restarts the swing rather than stacking a second one on it.
    tweens.stop(tween_);
    engine::ObjectRef target = Panel;
    const engine::Quat from = Panel->transform().rotation();
    const float degrees = angle;
    tween_ = tweens.start(*Panel, {time, 0, easeType, engine::tween::Loop::PingPong},
                          [target, from, degrees](float f) {
                              // The turn stands left of the base rotation, which makes it a turn
                              // about the world's axis; on the right it would follow the object's
                              // own tilt. With angle = 360, f = 0.5 gives 180 degrees.
                              if (target)
                                  target->transform().setRotation(engine::eulerDegrees({0, degrees * f, 0}) * from);
                          });
}

STEADY_REGISTER(SimpleRotate) {
    r.field("Panel", &SimpleRotate::Panel)
        .field("time", &SimpleRotate::time)
        .field("angle", &SimpleRotate::angle)
        .field("easeType", &SimpleRotate::easeType);
}
