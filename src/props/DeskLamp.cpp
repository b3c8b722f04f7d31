#include "props/DeskLamp.h"

#include "engine/Registration.h"
#include "engine/Random.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/ShotReceivers.h"
#include "props/PropBreak.h"

void DeskLamp::awake() {
    prop_break::listItem(itemid);
    if (brokenObj) brokenObj->setActive(false);
    // The broken lamp's own source makes the sound when it is shown; the pitch is drawn when this
    // lamp has a source of its own.
    if (brokenObj && getComponent<engine::AudioSource>()) prop_break::tunePitch(*brokenObj, 0.7f, 1.1f, random());
}

void DeskLamp::Crushing() {
    // Its collider goes with the break, but a lamp whose collider sits elsewhere must not count twice.
    if (crushed_) return;
    crushed_ = true;
    prop_break::show(hidingObjs, false);
    prop_break::shutDown(gameObject());
    if (brokenObj) {
        brokenObj->setActive(true);
        if (auto* topple = brokenObj->getComponent<engine::Animation>()) topple->play();
    }
    prop_break::unlistItem(itemid);
    prop_break::countTarget();
}

namespace {

bool breakLamp(engine::GameObject& target) {
    auto* lamp = target.getComponent<DeskLamp>();
    if (!lamp) return false;
    lamp->Crushing();
    return true;
}

[[maybe_unused]] const bool hooked =
    engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::StandingLamp, &breakLamp);

}  // namespace

STEADY_REGISTER(DeskLamp) {
    r.field("brokenObj", &DeskLamp::brokenObj)
        .field("hidingObjs", &DeskLamp::hidingObjs)
        .field("excludedTags", &DeskLamp::excludedTags)
        .field("itemid", &DeskLamp::itemid)
        .method("Crushing", &DeskLamp::Crushing);
}
