/*
 * Looks up a particle's colour and size factor on keyframe tracks: both functions answer an empty
 * track themselves and leave the rest to one template, which finds the two keys around `life` and
 * lets a callback blend them.
 */
#include "platform/fx/ParticleKeys.h"

namespace engine {
namespace {

template <class Key, class Mix>
auto sample(std::span<const Key> keys, float life, Mix mix) {
    if (life <= keys.front().time) return mix(keys.front(), keys.front(), 0.0f);
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // The first key later than `life` ends the search: keys at 0.2 and 0.6 with life 0.3 give
        // 0.1 / 0.4 = 0.25.
        if (life < b.time) return mix(a, b, b.time > a.time ? (life - a.time) / (b.time - a.time) : 1.0f);
    }
    return mix(keys.back(), keys.back(), 0.0f);
}

}  // namespace

Color colorAt(std::span<const ColorKey> keys, float life) {
    if (keys.empty()) return Color{};
    return sample(keys, life, [](const ColorKey& a, const ColorKey& b, float t) {
        return Color{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                     a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    });
}

float sizeAt(std::span<const SizeKey> keys, float life) {
    if (keys.empty()) return 1;
    return sample(keys, life, [](const SizeKey& a, const SizeKey& b, float t) { return a.size + (b.size - a.size) * t; });
}

}  // namespace engine
