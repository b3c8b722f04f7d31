/*
 * Bursts a barrel when its shot receiver is called or, with AutoDestroy, after a delay; both ways
 * end in Crushing. The break disables the object's renderer, and isBroken reads that state back,
 * which tells fixedUpdate when to start dimming the explosion light. The dimming only lowers the
 * intensity of the FadingGlow on ExpLight; that component turns it into what is drawn.
 */
#include "props/MetalBarrel.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/render/MeshRenderer.h"
#include "props/FadingGlow.h"
#include "props/PropBreak.h"

void MetalBarrel::awake() {
    prop_break::listItem(itemid);
    if (AutoDestroy) startRoutine(breakLater());
    if (FireFX) FireFX->setActive(false);
    prop_break::tunePitch(gameObject(), 1.0f, 1.3f, random());
}

// Suspends for AutoDestTime seconds without holding up the frame, then breaks the barrel like a
// shot does.
engine::Routine MetalBarrel::breakLater() {
    co_await engine::seconds(AutoDestTime);
    Crushing();
}

// An object without a MeshRenderer does not count as broken here, so its light is not dimmed.
bool MetalBarrel::isBroken() const {
    const auto* renderer = getComponent<engine::MeshRenderer>();
    return renderer && !renderer->enabled();
}

void MetalBarrel::fixedUpdate() {
    if (!ExpLight || !isBroken()) return;
    auto* light = ExpLight->getComponent<FadingGlow>();
    // The fade goes by physics steps: an intensity of 1 runs through 0.7, 0.4 and about 0.1 to 0,
    // where max keeps it from going negative.
    if (light && light->intensity > 0) light->intensity = std::max(0.0f, light->intensity - lightFadePerStep);
}

void MetalBarrel::Crushing() {
    prop_break::unlistItem(itemid);
    if (FireFX) FireFX->setActive(false);
    if (BreakFX) BreakFX->setActive(true);
    prop_break::shutDown(gameObject());
    prop_break::countTarget();
    prop_break::scatter(Chunks, ExplosionForce, ChunksRotation, random());
    // The object outlives the break by `time` seconds, during which fixedUpdate can go on dimming
    // the light.
    if (DestroyAfterTime) runtime().destroy(gameObject(), time);
}

namespace {

bool burstBarrel(engine::GameObject& target) {
    auto* barrel = target.getComponent<MetalBarrel>();
    if (!barrel) return false;
    barrel->Crushing();
    return true;
}

[[maybe_unused]] const bool hooked = engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::Barrel, &burstBarrel);

}  // namespace

STEADY_REGISTER(MetalBarrel) {
    r.field("Chunks", &MetalBarrel::Chunks)
        .field("BurningTime", &MetalBarrel::BurningTime)
        .field("Health", &MetalBarrel::Health)
        .field("ExplosionForce", &MetalBarrel::ExplosionForce)
        .field("ChunksRotation", &MetalBarrel::ChunksRotation)
        .field("BreakByClick", &MetalBarrel::BreakByClick)
        .field("DestroyAfterTime", &MetalBarrel::DestroyAfterTime)
        .field("time", &MetalBarrel::time)
        .field("ExpLight", &MetalBarrel::ExpLight)
        .field("FireFX", &MetalBarrel::FireFX)
        .field("BreakFX", &MetalBarrel::BreakFX)
        .field("AutoDestroy", &MetalBarrel::AutoDestroy)
        .field("AutoDestTime", &MetalBarrel::AutoDestTime)
        .field("itemid", &MetalBarrel::itemid)
        .method("Crushing", &MetalBarrel::Crushing);
}
