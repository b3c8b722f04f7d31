// What a soldier says: taunts and alerts in a fight, answers to commands, the joke after many
// rapid commands, and the move-order line.
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "platform/audio/AudioSource.h"
#include "soldiers/AI.h"

void AI::prepareVoice() {
    if (jokeFx) jokePlaying = -2.0 * jokeFx->length();
    auto makeSource = [this](float volume) -> engine::AudioSource& {
        engine::AudioSource& s = gameObject().addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        s.spatialBlend = 1;
        s.pitch = 1;
        s.dopplerLevel = 0;
        s.maxDistance = 10;
        s.rolloffMode = engine::AudioRolloffMode::Linear;
        s.volume = volume;
        return s;
    };
    footstepsFx.reset(&makeSource(footStepVol));
    vocalFx.reset(&makeSource(vocalVol));
}

void AI::playVoice(const engine::AssetRef<engine::AudioClip>& clip) {
    engine::AudioSource* voice = vocalFx.get();
    if (!voice || !clip) return;
    voice->clip = clip;
    voice->pitch = random().range(0.94f, 1.0f);
    voice->spatialBlend = 1;
    voice->PlayOneShot(clip);
}

void AI::tauntAndAlert() {
    engine::AudioSource* voice = vocalFx.get();
    if (!voice) return;
    if (now() > lastTauntTime + tauntDelay && random().value() < tauntChance && (alertTaunt || alertSnds.empty()) &&
        !tauntSnds.empty()) {
        voice->volume = tauntVol;
        playVoice(tauntSnds[static_cast<size_t>(random().range(0, static_cast<int>(tauntSnds.size())))]);
        lastTauntTime = now();
    }
    if (!alertTaunt && !alertSnds.empty()) {
        voice->volume = alertVol;
        playVoice(alertSnds[static_cast<size_t>(random().range(0, static_cast<int>(alertSnds.size())))]);
        lastTauntTime = now();
        alertTaunt = true;
    }
}

bool AI::jokeIsPlaying() const { return jokeFx && jokePlaying + jokeFx->length() >= now(); }

void AI::answer(const engine::AssetRef<engine::AudioClip>& first, const engine::AssetRef<engine::AudioClip>& second) {
    if ((!first && !second) || jokeIsPlaying()) return;
    // With one of the two lines missing, the other always answers.
    const engine::AssetRef<engine::AudioClip>& picked = random().value() > 0.5f ? first : second;
    playVoice(picked ? picked : (picked == first ? second : first));
}

void AI::countJoke() {
    if (!takesOrders() || !jokeFx) return;
    if (jokeCount == 0) talkedTime = now();
    if (now() - talkedTime < 0.5) {
        talkedTime = now();
        if (++jokeCount > jokeActivate) {
            playVoice(jokeFx2 && random().value() <= 0.5f ? jokeFx2 : jokeFx);
            jokePlaying = now();
            jokeCount = 0;
        }
    } else {
        jokeCount = 0;
    }
}

bool AI::speakMoveOrder() {
    engine::AudioSource* voice = vocalFx.get();
    if (!voice || (!moveToFx1 && !moveToFx2)) return false;
    const bool firstLine = random().value() > 0.5f;
    const engine::AssetRef<engine::AudioClip>& line = (firstLine && moveToFx1) || !moveToFx2 ? moveToFx1 : moveToFx2;
    voice->pitch = random().range(0.94f, 1.0f);
    voice->spatialBlend = 0;  // heard at full level anywhere
    voice->PlayOneShot(line);
    return true;
}
