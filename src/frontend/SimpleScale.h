#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/tween/Ease.h"

// Scales an element to `finalSize` over `time` seconds each time it is shown, once or, with
// `isLoop`, back and forth for as long as it exists. Hidden, it takes back the scale it had when
// shown.
class SimpleScale : public engine::Behaviour {
public:
    engine::ObjectRef Panel;
    engine::Vec3 finalSize{1, 1, 1};
    float time = 1;
    engine::tween::Ease easeType = engine::tween::Ease::linear;
    bool isLoop = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Vec3 startScale_{1, 1, 1};
    int tween_ = 0;
};
