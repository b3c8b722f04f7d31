#pragma once
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes interleaved float samples as a 16-bit PCM WAV file; false with `error` set when the
// file cannot be written.
bool writeWavFile(const std::filesystem::path& file, std::span<const float> interleaved, int channels, int sampleRate,
                  std::string& error);

}  // namespace engine
