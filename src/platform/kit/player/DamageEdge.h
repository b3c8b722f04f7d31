#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class Graphic;
}

namespace engine::kit {

class PlayerVitals;

// A red glow along the screen's edge on the side a hit came from, as the player faces now:
// left or right, the top for a hit from ahead, the bottom from behind; all four for a hit from
// nowhere in particular. It fades over `fadeTime`, turning with the view while it does.
class DamageEdge : public Behaviour {
public:
    Ref<PlayerVitals> vitals;
    ObjectRef view;  // the camera whose facing decides the side
    Ref<ui::Graphic> left;
    Ref<ui::Graphic> right;
    Ref<ui::Graphic> top;
    Ref<ui::Graphic> bottom;
    float fadeTime = 1.2f;
    float strength = 0.75f;  // alpha just after the hit

protected:
    void update() override;
};

}  // namespace engine::kit
