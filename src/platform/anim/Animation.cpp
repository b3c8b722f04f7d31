/*
 * Finds clips by name, hands the chosen one to a playback object and moves it on each frame by a
 * scaled time step. Starting goes through the by-name `play` in the end, whichever overload was
 * called, so names decide what plays: the default clip is searched first, then the list in order.
 * Disabling stops playback, and enabling may start the default clip.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

namespace engine {

AssetRef<AnimationClip> Animation::find(std::string_view name) const {
    if (clip && clip->name == name) return clip;
    for (const auto& c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

const AnimationClip* Animation::getClip(std::string_view name) const { return find(name).get(); }

void Animation::addClip(AssetRef<AnimationClip> added) {
    // Names stay unique among added clips: one whose name is taken is dropped silently, and the
    // clip already held answers to it.
    if (!added || find(added->name)) return;
    clips.push_back(std::move(added));
}

bool Animation::play() {
    if (!clip) return false;
    return play(clip->name);
}

bool Animation::play(std::string_view name) {
    AssetRef<AnimationClip> found = find(name);
    if (!found) {
        Log::warning("The animation '" + std::string(name) + "' could not be played because '" + gameObject().name() +
                     "' has no such clip");
        return false;
    }
    playback_.start(std::move(found), gameObject());
    return true;
}

bool Animation::play(const AssetRef<AnimationClip>& played) {
    if (!played) return false;
    addClip(played);
    return play(played->name);
}

void Animation::stop() { playback_.stop(); }

void Animation::stop(std::string_view name) {
    if (isPlaying(name)) playback_.stop();
}

bool Animation::isPlaying() const { return playback_.active(); }

bool Animation::isPlaying(std::string_view name) const { return playback_.active() && playback_.clip()->name == name; }

// Kept by name apart from the clips, so a speed may be set before its clip is added and is read
// afresh each update.
void Animation::setSpeed(std::string_view name, float clipSpeed) {
    for (auto& [n, s] : speeds_)
        if (n == name) {
            s = clipSpeed;
            return;
        }
    speeds_.emplace_back(std::string(name), clipSpeed);
}

float Animation::clipSpeed(std::string_view name) const {
    for (const auto& [n, s] : speeds_)
        if (n == name) return s;
    return 1;
}

void Animation::onEnable() {
    if (playAutomatically && clip) play();
}

void Animation::onDisable() { playback_.stop(); }

void Animation::update() {
    if (!playback_.active()) return;
    // With `speed` 2 and a clip speed of 0.5 the rate is 1, so the clip runs in plain scaled time.
    const float rate = speed * clipSpeed(playback_.clip()->name);
    if (!playback_.advance(time().deltaTime() * rate)) return;
    if (playback_.finished()) playback_.stop();
}

STEADY_REGISTER(Animation) {
    r.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed);
}

}  // namespace engine
