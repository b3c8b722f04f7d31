#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound as the game holds it: mono 16-bit samples at their own rate. Mono keeps every clip
// positional (a stereo buffer would ignore where its source stands). Scene data names a clip by
// its path under the data folder, "sounds/rifle_shot" for data/sounds/rifle_shot.json.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    // Seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0; }
};

}  // namespace engine
