#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}

// Slides an element each time it is shown: after `time` seconds it moves to `finalPosition`
// (anchored coordinates) over `time` seconds. Hidden, it is put back where it was when created,
// so the slide plays again at the next showing. UI elements are placed by their anchored
// position, so that is what is recorded and put back.
class SimpleMove : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> Panel;
    engine::Vec3 finalPosition{0, 0, 0};
    float time = 1;
    engine::tween::Ease easeType = engine::tween::Ease::linear;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Vec2 startPosition_{0, 0};
    int tween_ = 0;
};
