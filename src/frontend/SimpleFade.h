#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}

// Fades an element in each time it is shown: the opacity of everything it draws goes from
// `alphaSizeFrom` to `alphaSizeTo` over `time` seconds (through a canvas group on the element,
// added when it has none, so the element's own colours keep their proportions).
class SimpleFade : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> Panel;
    float alphaSizeFrom = 0;
    float alphaSizeTo = 1;
    float time = 2;
    engine::tween::Ease easeType = engine::tween::Ease::linear;

protected:
    void onEnable() override;

private:
    int tween_ = 0;
};
