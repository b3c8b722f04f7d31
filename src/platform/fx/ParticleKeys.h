#pragma once
#include <span>

#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

// `count` particles at `time` seconds into each cycle of a particle system.
struct ParticleBurst {
    float time = 0;
    int count = 10;

    static void describe(FieldList<ParticleBurst>& f) { f.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count); }
};

// A colour (with alpha) at a point of a particle's life, 0 at birth to 1 at death.
struct ColorKey {
    float time = 0;
    Color color;

    static void describe(FieldList<ColorKey>& f) { f.field("time", &ColorKey::time).field("color", &ColorKey::color); }
};

// A size factor at a point of a particle's life.
struct SizeKey {
    float time = 0;
    float size = 1;

    static void describe(FieldList<SizeKey>& f) { f.field("time", &SizeKey::time).field("size", &SizeKey::size); }
};

// Linear between keys in time order, held flat before the first and after the last; no keys
// give white and 1.
Color colorAt(std::span<const ColorKey> keys, float life);
float sizeAt(std::span<const SizeKey> keys, float life);

}  // namespace engine
