/*
 * Records the element's resting position once, tweens away from it at each enabling and writes it
 * back at each disabling.
 */
#include "frontend/SimpleMove.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

void SimpleMove::awake() {
    Panel.reset(gameObject().getComponent<engine::ui::RectTransform>());
    // Read here and not in onEnable, so the resting place is taken before the first slide moves
    // the element.
    if (Panel) startPosition_ = Panel->anchoredPosition;
}

void SimpleMove::onEnable() {
    if (!Panel) return;
    engine::tween::Tweens& tweens = engine::tween::Tweens::of(runtime());
    tweens.stop(tween_);
    engine::Ref<engine::ui::RectTransform> target = Panel;
    const engine::Vec2 from = Panel->anchoredPosition;
    const engine::Vec2 to{finalPosition.x, finalPosition.y};
    // The first time is the duration, the second the delay: with time = 1 the element waits one
    // second and arrives after two.
    tween_ = tweens.start(gameObject(), {time, time, easeType, engine::tween::Loop::Once},
                          [target, from, to](float f) {
                              if (target) target->anchoredPosition = from + (to - from) * f;
                          });
}

void SimpleMove::onDisable() {
    if (Panel) Panel->anchoredPosition = startPosition_;
}

STEADY_REGISTER(SimpleMove) {
    r.field("finalPosition", &SimpleMove::finalPosition)
        .field("time", &SimpleMove::time)
        .field("easeType", &SimpleMove::easeType);
}
