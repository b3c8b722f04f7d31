/*
 * Builds the start-up step that installs the mixer and ties it to the frame loop. An input-phase
 * hook copies the saved volume and sound switch into the mixer. Only a loopback run with a
 * recording path goes further: recording starts at once, and an end-of-frame hook writes the mix
 * out on the last requested frame.
 */
#include "platform/audio/AudioModule.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavFile.h"
#include "platform/prefs/Prefs.h"

namespace engine::audio {

app::Module module(std::filesystem::path recording) {
    return [recording = std::move(recording)](app::App& app) {
        Runtime& runtime = app.runtime();
        AudioMixer::Options options;
        options.output = app.window() ? AudioOutput::Device : AudioOutput::Loopback;
        AudioMixer& mixer = AudioMixer::install(runtime, options);
        runtime.addHook(FramePhase::Input, [&mixer] {
            const PreferenceStore& store = Prefs::store();
            mixer.setMasterVolume(store.getFloat("Volume", 1));
            mixer.setSoundOn(store.getInt("Sound", 1) != 0);
        });
        if (recording.empty() || !mixer.isLoopback()) return;
        const int lastFrame = app.options().frames.value_or(0);
        mixer.startRecording(static_cast<float>(lastFrame) * app::App::headlessStep + 1);
        // The path and frame number are copied because the hook runs after this call has returned;
        // the runtime and mixer are held by reference and must outlive it.
        runtime.addHook(FramePhase::EndOfFrame, [&runtime, &mixer, recording, lastFrame] {
            if (runtime.time().frameCount() != lastFrame) return;
            std::string error;
            if (writeWavFile(recording, mixer.recording(), AudioDevice::kChannels, AudioMixer::kSampleRate, error))
                Log::info("Sound recording saved: " + recording.string());
            else
                Log::error("Sound recording: " + error);
        });
    };
}

}  // namespace engine::audio
