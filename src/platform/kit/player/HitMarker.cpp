#include "platform/kit/player/HitMarker.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/Graphic.h"

namespace engine::kit {

namespace {

constexpr Color kHitColour{1, 1, 1, 0.95f};
constexpr Color kKillColour{0.95f, 0.2f, 0.15f, 1};
constexpr Color kHeadshotColour{1.0f, 0.78f, 0.2f, 1};

}  // namespace

// `hitAt_` starts at minus infinity, so the elapsed time is infinite and nothing shows before the
// first hit.
bool HitMarker::showing() const { return time().timeExact() - hitAt_ < (kill_ ? killShowTime : showTime); }

void HitMarker::update() {
    const double now = time().timeExact();
    const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    if (weapon && weapon->targetHitTime() > lastSeenHit_) {
        lastSeenHit_ = weapon->targetHitTime();
        hitAt_ = now;
        target_.reset(weapon->targetHitObject());
        const ShotOutcome outcome = weapon->targetHitOutcome();
        headshot_ = outcome == ShotOutcome::Headshot;
        kill_ = headshot_ || outcome == ShotOutcome::Kill;
        tint();
    }
    // The target went within the window: the shot finished it.
    if (!kill_ && now - hitAt_ < killWindow) {
        const GameObject* hit = target_.get();
        if (!hit || !hit->activeInHierarchy() || hit->isDestroying()) {
            kill_ = true;
            tint();
        }
    }
    const bool shown = showing();
    if (GameObject* parent = marks.get()) {
        if (parent->activeSelf() != shown) parent->setActive(shown);
        const float scale = headshot_ ? headshotScale : kill_ ? killScale : 1.0f;
        parent->transform().setLocalScale({scale, scale, 1});
    }
}

void HitMarker::tint() {
    const Color colour = headshot_ ? kHeadshotColour : kill_ ? kKillColour : kHitColour;
    for (const auto* mark : {&mark1, &mark2, &mark3, &mark4})
        if (ui::Graphic* g = mark->get()) g->color = colour;
}

STEADY_REGISTER(HitMarker) {
    r.field("marks", &HitMarker::marks)
        .field("mark1", &HitMarker::mark1)
        .field("mark2", &HitMarker::mark2)
        .field("mark3", &HitMarker::mark3)
        .field("mark4", &HitMarker::mark4)
        .field("rack", &HitMarker::rack)
        .field("showTime", &HitMarker::showTime)
        .field("killShowTime", &HitMarker::killShowTime)
        .field("killWindow", &HitMarker::killWindow)
        .field("killScale", &HitMarker::killScale)
        .field("headshotScale", &HitMarker::headshotScale);
}

}  // namespace engine::kit
