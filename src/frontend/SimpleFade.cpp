/*
 * Starts a tween each time the component is enabled and writes the interpolated opacity to one
 * canvas group, so children fade together with the element.
 */
#include "frontend/SimpleFade.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void SimpleFade::onEnable() {
    if (!Panel) Panel.reset(gameObject().getComponent<engine::ui::RectTransform>());
    engine::GameObject& element = Panel ? Panel->gameObject() : gameObject();
    auto* group = element.getComponent<engine::ui::CanvasGroup>();
    if (!group) group = &element.addComponent<engine::ui::CanvasGroup>();
    engine::tween::Tweens& tweens = engine::tween::Tweens::of(runtime());
    // A fade still running from an earlier showing would write to the same group, so it ends
    // before the new one starts.
    tweens.stop(tween_);
    engine::Ref<engine::ui::CanvasGroup> target(group);
    const float from = alphaSizeFrom, to = alphaSizeTo;
    tween_ = tweens.start(element, {time, 0, easeType, engine::tween::Loop::Once}, [target, from, to](float f) {
        // From 0.2 to 1, f = 0.5 gives 0.6. The group is checked at each step because it may be
        // gone before the tween ends.
        if (target) target->setAlpha(from + (to - from) * f);
    });
}

STEADY_REGISTER(SimpleFade) {
    r.field("Panel", &SimpleFade::Panel)
        .field("alphaSizeFrom", &SimpleFade::alphaSizeFrom)
        .field("alphaSizeTo", &SimpleFade::alphaSizeTo)
        .field("time", &SimpleFade::time)
        .field("easeType", &SimpleFade::easeType);
}
