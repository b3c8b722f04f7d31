/*
 * Schedules a casing's removal and gives it a random turn on waking, then plays a random clatter
 * on contact.
 */
#include "weapons/shell.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

void shell::awake() {
    if (!audioSource) audioSource.reset(getComponent<engine::AudioSource>());
    runtime().destroy(gameObject(), waitTime);
    transform().rotate({0, random().range(-90.0f, 90.0f), 0}, engine::Space::Self);
}

void shell::onCollisionEnter(const engine::Collision&) {
    // With no sounds the pick below would index an empty list, so that case leaves first; a
    // contact during playback is skipped.
    if (shellsounds.empty() || weapon_fx::isPlaying(audioSource)) return;
    const int pick = random().range(0, static_cast<int>(shellsounds.size()));
    weapon_fx::play(audioSource, shellsounds[static_cast<size_t>(pick)]);
}

STEADY_REGISTER(shell) {
    r.field("waitTime", &shell::waitTime)
        .field("shellsounds", &shell::shellsounds)
        .field("audioSource", &shell::audioSource);
}
