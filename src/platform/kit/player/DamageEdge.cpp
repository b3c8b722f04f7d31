#include "platform/kit/player/DamageEdge.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/ui/Graphic.h"

namespace engine::kit {

namespace {

void show(const Ref<ui::Graphic>& edge, float alpha) {
    if (ui::Graphic* g = edge.get()) {
        g->color.a = alpha;
        // An edge too faint to see is switched off rather than drawn.
        if (g->gameObject().activeSelf() != (alpha > 0.001f)) g->gameObject().setActive(alpha > 0.001f);
    }
}

}  // namespace

void DamageEdge::update() {
    const PlayerVitals* hurt = vitals.get();
    // Without vitals the age equals the fade time, which makes alpha 0; the block below relies on
    // that when it uses `hurt` unchecked.
    const float since = hurt ? static_cast<float>(time().timeExact() - hurt->lastDamageTime()) : fadeTime;
    // With the defaults, 0.6 s after a hit gives (1 - 0.6 / 1.2) * 0.75 = 0.375.
    const float alpha = fadeTime > 0 && since >= 0 ? std::max(0.0f, 1 - since / fadeTime) * strength : 0;
    float l = 0, r = 0, t = 0, b = 0;
    if (alpha > 0) {
        const Vec3 from = hurt->damageDirection();
        const GameObject* eye = view.get();
        if (glm::length(from) < 1e-4f || !eye) {
            l = r = t = b = alpha * 0.6f;
        } else {
            const Vec3 facing = eye->transform().forward();
            // The tiny offset keeps normalize from dividing by zero when the view points straight
            // up or down.
            const Vec3 forward = glm::normalize(Vec3(facing.x, 0, facing.z) + Vec3(0, 0, 1e-6f));
            const Vec3 side{forward.z, 0, -forward.x};
            const float x = glm::dot(from, side);
            const float z = glm::dot(from, forward);
            // Opposite edges never light together here, but neighbours do: a hit from ahead and to
            // the right shares its alpha between right and top.
            r = alpha * std::max(0.0f, x);
            l = alpha * std::max(0.0f, -x);
            t = alpha * std::max(0.0f, z);
            b = alpha * std::max(0.0f, -z);
        }
    }
    show(left, l);
    show(right, r);
    show(top, t);
    show(bottom, b);
}

STEADY_REGISTER(DamageEdge) {
    r.field("vitals", &DamageEdge::vitals)
        .field("view", &DamageEdge::view)
        .field("left", &DamageEdge::left)
        .field("right", &DamageEdge::right)
        .field("top", &DamageEdge::top)
        .field("bottom", &DamageEdge::bottom)
        .field("fadeTime", &DamageEdge::fadeTime)
        .field("strength", &DamageEdge::strength);
}

}  // namespace engine::kit
