#pragma once
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class Graphic;
}

namespace engine::kit {

class WeaponRack;

// The marks round the crosshair that say a shot landed on a target: shown for `showTime` when
// something on the target layer takes a hit, and larger, redder and longer when the hit
// finished it off (a soldier fell, or the target is gone or put away within `killWindow`);
// a headshot shows them larger still, in gold.
class HitMarker : public Behaviour {
public:
    ObjectRef marks;          // the marks' parent, shown while a hit is fresh
    Ref<ui::Graphic> mark1;   // tinted together
    Ref<ui::Graphic> mark2;
    Ref<ui::Graphic> mark3;
    Ref<ui::Graphic> mark4;
    Ref<WeaponRack> rack;
    float showTime = 0.25f;
    float killShowTime = 0.5f;
    float killWindow = 0.3f;
    float killScale = 1.6f;
    float headshotScale = 2.1f;

    bool showing() const;
    bool showingKill() const { return showing() && kill_; }
    bool showingHeadshot() const { return showing() && headshot_; }

protected:
    void update() override;

private:
    void tint();

    ObjectRef target_;
    double hitAt_ = -std::numeric_limits<double>::infinity();
    double lastSeenHit_ = -std::numeric_limits<double>::infinity();
    bool kill_ = false;
    bool headshot_ = false;
};

}  // namespace engine::kit
