/*
 * Adds a small turn each frame, scaled by unscaled frame time: 30 degrees per second is a full
 * turn in 12 seconds.
 */
#include "frontend/TurningModel.h"

#include "engine/Registration.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void TurningModel::update() {
    transform().rotate(engine::Vec3{0, degreesPerSecond * time().unscaledDeltaTime(), 0}, engine::Space::World);
}

STEADY_REGISTER(TurningModel) { r.field("degreesPerSecond", &TurningModel::degreesPerSecond); }
