/*
 * Plays generated tones through an AudioMixer and judges the outcome by measured loudness and
 * voice counts. In most tests MixFixture makes the sources, Play or PlayOneShot starts a sound,
 * and mix updates the mixer and renders the next stretch of audio. Sounds advance by the amount
 * rendered, not by the wall clock, so the lengths passed to mix add up to each sound's position.
 * The last test drives whole runtime frames instead and counts allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Runtime.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

AssetRef<AudioClip> tone(float seconds, float hertz = 440) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 48000;
    clip->samples.resize(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<std::int16_t>(
            16000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / 48000));
    return clip;
}

// Combines the channels by mean power, not by mean level: 0.3 and 0.4 give the root of 0.125,
// about 0.354.
struct Levels {
    float left = 0, right = 0;
    float both() const { return std::sqrt((left * left + right * right) / 2); }
};

// A runtime whose loopback mix the test pulls by hand, with a listener at the origin facing +Z.
struct MixFixture {
    // The runtime must stay declared first: members are initialised in this order, and both
    // references are obtained from it.
    Runtime runtime;
    AudioMixer& mixer;
    GameObject& ears;

    explicit MixFixture(int voices = 32)
        : mixer(AudioMixer::install(runtime, {AudioOutput::Loopback, voices, false})),
          ears(runtime.createObject("Main Camera")) {
        ears.addComponent<AudioListener>();
    }

    // Nothing sounds until the test calls Play or PlayOneShot. A blend of 0 ignores position and 1
    // is fully positional. The clip may be null for a source that plays only one-shots.
    AudioSource& source(const AssetRef<AudioClip>& clip, Vec3 at = Vec3(0), float blend = 0) {
        GameObject& o = runtime.createObject("speaker");
        o.transform().setPosition(at);
        AudioSource& s = o.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = clip;
        s.spatialBlend = blend;
        return s;
    }

    // Brings the voices up to date and mixes `seconds`, returning the RMS of each channel.
    Levels mix(float seconds) {
        // One update serves the whole stretch, so changes to a source must be made before the
        // call, and a sound that ends partway is not seen by update until the next one.
        mixer.update();
        // Two floats per frame, left then right. The stretch must hold at least one frame, or the
        // averages below divide by zero.
        std::vector<float> out(static_cast<size_t>(seconds * AudioMixer::kSampleRate) * 2);
        mixer.render(out);
        Levels l;
        for (size_t i = 0; i < out.size(); i += 2) l.left += out[i] * out[i], l.right += out[i + 1] * out[i + 1];
        const float frames = static_cast<float>(out.size() / 2);
        l.left = std::sqrt(l.left / frames);
        l.right = std::sqrt(l.right / frames);
        return l;
    }

    // Seconds of sound until the mix falls silent, in 10 ms steps.
    float soundingTime(float limit) {
        // Each check renders 10 ms and so uses that sound up. A last step that is partly filled
        // counts whole, which is why callers allow more than one step of error. The limit ends the
        // loop for a sound that never stops.
        float t = 0;
        while (t < limit && mix(0.01f).both() > 1e-4f) t += 0.01f;
        return t;
    }
};

}  // namespace

TEST(AudioMix, ASourcePlaysIntoTheMixUntilItsClipEnds) {
    MixFixture f;
    AudioSource& s = f.source(tone(0.2f));
    EXPECT_LT(f.mix(0.05f).both(), 1e-5f);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    const Levels l = f.mix(0.1f);
    EXPECT_GT(l.both(), 0.05f);
    EXPECT_NEAR(l.left, l.right, 0.01f) << "a 2D sound sits in the middle";
    // With 0.1 s of the 0.2 s clip already played, this runs past its end; the update after it
    // lets the mixer notice.
    f.mix(0.2f);
    f.mixer.update();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.mixer.playingVoices(), 0) << "a finished sound frees its voice";
    EXPECT_LT(f.mix(0.05f).both(), 1e-5f);
}

TEST(AudioMix, PositionalSoundsPanWithTheirPlaceAroundTheListener) {
    struct Case { Vec3 at; float listenerYaw; bool louderRight; };
    // Facing +Z, the listener has +X on the right. A yaw of 180 swaps the sides; a yaw of 90 turns
    // it to face +X, which puts a sound at +Z on the left.
    for (auto c : {Case{{4, 0, 0}, 0, true}, Case{{-4, 0, 0}, 0, false}, Case{{4, 0, 0}, 180, false},
                   Case{{0, 0, 4}, 90, false}, Case{{0, 0, 4}, -90, true}}) {
        MixFixture f;
        f.ears.transform().setEulerAngles(Vec3(0, c.listenerYaw, 0));
        AudioSource& s = f.source(tone(1), c.at, 1);
        s.Play();
        const Levels l = f.mix(0.1f);
        const float louder = c.louderRight ? l.right : l.left, quieter = c.louderRight ? l.left : l.right;
        EXPECT_GT(louder, 2 * quieter) << c.at.x << "," << c.at.z << " yaw " << c.listenerYaw;
    }
}

TEST(AudioMix, VoicesFollowTheirObjectAndBlendSpreadsTowardTheMiddle) {
    MixFixture f;
    AudioSource& s = f.source(tone(2), Vec3(3, 0, 0), 1);
    s.Play();
    const Levels right = f.mix(0.1f);
    s.transform().setPosition(Vec3(-3, 0, 0));
    // This stretch is thrown away so that the next measurement holds only the new position and
    // none of the move.
    f.mix(0.05f);
    const Levels left = f.mix(0.1f);
    EXPECT_GT(right.right, 2 * right.left);
    EXPECT_GT(left.left, 2 * left.right) << "the voice moved with its object";
    s.spatialBlend = 0;
    f.mix(0.05f);  // OpenAL glides to new gains over a few milliseconds
    const Levels flat = f.mix(0.1f);
    EXPECT_NEAR(flat.left, flat.right, 0.01f);
}

TEST(AudioMix, RolloffFadesWithDistance) {
    struct Case { AudioRolloffMode mode; float distance; float gain; };
    // The gains fit a minimum distance of 1. Linear is (10 - d) / (10 - 1), so 5 m gives 0.556.
    // Logarithmic is 1 / d, so 8 m gives 0.125, but it stops falling at the maximum distance: 50 m
    // still gives 1 / 10.
    for (auto c : {Case{AudioRolloffMode::Linear, 1, 1}, Case{AudioRolloffMode::Linear, 5, 0.556f},
                   Case{AudioRolloffMode::Linear, 10, 0}, Case{AudioRolloffMode::Linear, 12, 0},
                   Case{AudioRolloffMode::Logarithmic, 0.5f, 1}, Case{AudioRolloffMode::Logarithmic, 2, 0.5f},
                   Case{AudioRolloffMode::Logarithmic, 8, 0.125f}, Case{AudioRolloffMode::Logarithmic, 50, 0.1f}}) {
        MixFixture f;
        AudioSource& near = f.source(tone(1), Vec3(0, 0, 1), 1);
        near.Play();
        // Dividing by the level at 1 m cancels the tone's own loudness and the panning, leaving
        // the rolloff gain. The near source is stopped so that it does not add to the second
        // measurement.
        const float reference = f.mix(0.1f).both();
        near.Stop();
        AudioSource& s = f.source(tone(1), Vec3(0, 0, c.distance), 1);
        s.rolloffMode = c.mode;
        s.maxDistance = 10;
        s.Play();
        const float level = f.mix(0.1f).both();
        EXPECT_NEAR(level / reference, c.gain, 0.02f) << static_cast<int>(c.mode) << " at " << c.distance << " m";
        if (c.gain == 0) {
            EXPECT_EQ(level, 0) << "silent at and beyond the maximum distance";
        }
    }
}

TEST(AudioMix, PitchChangesHowLongAOneShotLasts) {
    // Pitch acts as playback speed: 0.4 s lasts 0.8 s at pitch 0.5 and 0.2 s at pitch 2.
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        MixFixture f;
        AudioSource& s = f.source(nullptr);
        s.pitch = pitch;
        s.PlayOneShot(tone(0.4f));
        EXPECT_NEAR(f.soundingTime(2), 0.4f / pitch, 0.025f) << "pitch " << pitch;
    }
}

TEST(AudioMix, MasterVolumeZeroSoundOffVolumeZeroAndMuteAreSilent) {
    struct Case { const char* what; float master; bool on; float volume; bool mute; };
    // Each case turns off one control and leaves the rest at full, so no other setting can hide a
    // control that fails. Both the source's own clip and a one-shot are played, since each must be
    // silenced.
    for (auto c : {Case{"master 0", 0, true, 1, false}, Case{"sound off", 1, false, 1, false},
                   Case{"source 0", 1, true, 0, false}, Case{"muted", 1, true, 1, true}}) {
        MixFixture f;
        f.mixer.setMasterVolume(c.master);
        f.mixer.setSoundOn(c.on);
        AudioSource& s = f.source(tone(1));
        s.volume = c.volume;
        s.mute = c.mute;
        s.Play();
        s.PlayOneShot(tone(0.5f, 880));
        EXPECT_EQ(f.mix(0.1f).both(), 0) << c.what;
        EXPECT_TRUE(s.isPlaying()) << c.what << ": silence does not stop the clock";
    }
    MixFixture f;
    f.mixer.setMasterVolume(0.5f);
    AudioSource& s = f.source(tone(1));
    s.Play();
    const float half = f.mix(0.1f).both();
    f.mixer.setMasterVolume(1);
    f.mix(0.05f);
    EXPECT_NEAR(f.mix(0.1f).both() / half, 2, 0.05f);
}

TEST(AudioMix, WhenVoicesRunOutTheLeastImportantOldestSoundGivesWay) {
    // Four voices, and a lower priority number matters more. The gun keeps the default, which
    // ranks between the 10 and the 200 used here.
    MixFixture f(4);
    AudioSource& voiceLine = f.source(tone(3, 300));
    voiceLine.priority = 10;
    AudioSource& gun = f.source(nullptr);
    const auto shot = tone(3, 900);
    voiceLine.Play();
    // The voice line leaves three voices for ten shots, so from the fourth shot on each replaces
    // the oldest one. The clips last 3 s, so none frees a voice by ending.
    for (int i = 0; i < 10; ++i) {
        gun.PlayOneShot(shot);
        f.mix(0.01f);
    }
    EXPECT_TRUE(voiceLine.isPlaying()) << "a burst of fire never takes the voice line's voice";
    EXPECT_EQ(f.mixer.playingVoices(), 4);

    AudioSource& order = f.source(tone(3, 500));
    order.priority = 10;
    order.Play();
    EXPECT_TRUE(order.isPlaying()) << "a more important sound takes a gunshot's voice";
    EXPECT_TRUE(voiceLine.isPlaying());

    AudioSource& ambience = f.source(tone(3, 200));
    ambience.priority = 200;
    // All four voices now hold more important sounds, two at priority 10 and two shots, so there
    // is nothing this one may replace.
    ambience.Play();
    EXPECT_FALSE(ambience.isPlaying()) << "a less important sound is dropped";

    order.Stop();
    voiceLine.Stop();
    EXPECT_EQ(f.mixer.playingVoices(), 2) << "the two newest shots are left";
    gun.Stop();
    EXPECT_EQ(f.mixer.playingVoices(), 0);
}

TEST(AudioMix, PlayRestartsTheSourcesOwnVoiceAndDisablingStopsEverything) {
    MixFixture f;
    AudioSource& s = f.source(tone(1));
    s.Play();
    // The second Play reuses the source's voice while the one-shot takes another, hence two voices
    // and not three.
    s.Play();
    s.PlayOneShot(tone(1, 600));
    EXPECT_EQ(f.mixer.playingVoices(), 2);
    s.setEnabled(false);
    f.runtime.frame(1.0f / 60);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.mixer.playingVoices(), 0);

    GameObject& o = f.runtime.createObject("awake");
    AudioSource& wakes = o.addComponent<AudioSource>();
    wakes.clip = tone(1);
    // The clip was set after the component was added, so switching the object off and on enables
    // the source again with a clip in place.
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(wakes.isPlaying()) << "playOnAwake plays when enabled";
    f.runtime.destroy(o);
    f.runtime.frame(1.0f / 60);
    EXPECT_EQ(f.mixer.playingVoices(), 0) << "a destroyed source leaves nothing playing";
}

TEST(AudioMix, SoundsHoldWhileTheAppIsInTheBackground) {
    MixFixture f;
    AudioSource& s = f.source(tone(0.3f));
    s.Play();
    f.mix(0.1f);
    f.runtime.notifyApplicationPause(true);
    EXPECT_EQ(f.mix(0.5f).both(), 0);
    // On resuming, the first sound has 0.2 s left and this one its full 0.3 s. The next mix takes
    // 0.1 s from both, so the sound left at the end is the 0.2 s of this one.
    f.source(tone(0.3f)).Play();
    EXPECT_EQ(f.mix(0.1f).both(), 0) << "a sound started in the background waits too";
    f.runtime.notifyApplicationPause(false);
    EXPECT_GT(f.mix(0.1f).both(), 0.05f);
    EXPECT_NEAR(f.soundingTime(1), 0.2f, 0.025f) << "each goes on from where it held";
}

TEST(AudioMix, PlayingAndMixingAllocateNothing) {
    Runtime runtime;
    AudioMixer& mixer = AudioMixer::install(runtime, {});
    runtime.createObject("ears").addComponent<AudioListener>();
    std::vector<AssetRef<AudioClip>> clips = {tone(0.05f), tone(0.2f, 700), tone(0.5f, 300)};
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = runtime.createObject("speaker");
        o.transform().setPosition(Vec3(static_cast<float>(i % 7) - 3, 0, static_cast<float>(i % 5)));
        AudioSource& s = o.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.spatialBlend = i % 2;
        s.clip = clips[static_cast<size_t>(i) % clips.size()];
        sources.push_back(&s);
    }
    // Done ahead of the counted frames, so that any work needed once per clip is not charged to
    // playing it.
    for (const auto& c : clips) mixer.prepare(c);
    auto frame = [&](int n) {
        AudioSource& s = *sources[static_cast<size_t>(n) % sources.size()];
        if (n % 2) s.Play(); else s.PlayOneShot(clips[static_cast<size_t>(n) % clips.size()], 0.5f);
        s.transform().setPosition(s.transform().position() + Vec3(0.1f, 0, 0));
        (void)s.isPlaying();
        runtime.frame(1.0f / 60);
    };
    // The warm-up follows the same path as the counted frames and reaches all 40 sources, so
    // storage that grows once has grown before counting starts.
    for (int i = 0; i < 60; ++i) frame(i);
    allocation_test::allocations = 0;
    allocation_test::counting = true;
    for (int i = 0; i < 120; ++i) frame(i);
    // Counting stops before the checks, because the test framework may allocate too.
    allocation_test::counting = false;
    EXPECT_EQ(allocation_test::allocations, 0);
    // Guards against a pass in which nothing was playing.
    EXPECT_GT(mixer.playingVoices(), 0);
}
