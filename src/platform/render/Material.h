#pragma once
#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

// How one submesh looks: its colour (alpha below 1 draws it see-through, after the solid
// geometry) and how much it glows: 0 is lit by the sun and the ambient light, 1 shows the
// colour as it is (lamps, muzzle flashes, sights).
struct Material {
    Color color;
    float emission = 0;

    static void describe(FieldList<Material>& f) { f.field("color", &Material::color).field("emission", &Material::emission); }
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
