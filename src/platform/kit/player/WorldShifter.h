#pragma once
#include <limits>

#include "engine/Behaviour.h"

namespace engine::kit {

// Floating origin for large maps: once the player strays more than `threshold` metres from the
// origin across the ground, every root object of its scene moves back by the player's offset,
// so the player stands near the origin again where floats are fine. Our levels are a few dozen
// metres across, so with the default it never fires.
class WorldShifter : public Behaviour {
public:
    float threshold = 5000;

    double lastShiftTime() const { return lastShift_; }

protected:
    void lateUpdate() override;

private:
    double lastShift_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine::kit
