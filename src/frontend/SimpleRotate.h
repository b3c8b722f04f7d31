#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/tween/Ease.h"

// Swings an element about the world's up axis by `angle` degrees over `time` seconds and back,
// for as long as it exists, from each showing on.
class SimpleRotate : public engine::Behaviour {
public:
    engine::ObjectRef Panel;
    float time = 2;
    float angle = 360;
    engine::tween::Ease easeType = engine::tween::Ease::easeOutElastic;

protected:
    void onEnable() override;

private:
    int tween_ = 0;
};
