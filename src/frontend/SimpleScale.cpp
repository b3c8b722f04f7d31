/*
 * Remembers the object's scale at each enabling, tweens from it to the target size and restores it
 * at disabling.
 */
#include "frontend/SimpleScale.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Transform.h"
#include "platform/tween/Tweens.h"

void SimpleScale::onEnable() {
    if (!Panel) Panel.reset(&gameObject());
    // Taken before the tween starts, as this is both the tween's first value and what onDisable
    // puts back.
    startScale_ = Panel->transform().localScale();
    engine::tween::Tweens& tweens = engine::tween::Tweens::of(runtime());
    tweens.stop(tween_);
    engine::ObjectRef target = Panel;
    const engine::Vec3 from = startScale_, to = finalSize;
    tween_ = tweens.start(*Panel,
                          {time, 0, easeType, isLoop ? engine::tween::Loop::PingPong : engine::tween::Loop::Once},
                          [target, from, to](float f) {
                              // From 1 to 1.2, f = 0.5 gives 1.1 on that axis. A looping tween has
                              // no end of its own, so the target is checked at each step.
                              if (target) target->transform().setLocalScale(from + (to - from) * f);
                          });
}

void SimpleScale::onDisable() {
    if (Panel) Panel->transform().setLocalScale(startScale_);
}

STEADY_REGISTER(SimpleScale) {
    r.field("Panel", &SimpleScale::Panel)
        .field("finalSize", &SimpleScale::finalSize)
        .field("time", &SimpleScale::time)
        .field("easeType", &SimpleScale::easeType)
        .field("isLoop", &SimpleScale::isLoop);
}
