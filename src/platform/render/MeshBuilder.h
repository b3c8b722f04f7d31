#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

// Assembles one mesh from placed parts. Each part goes into a material slot; the built mesh has
// one submesh per slot, in slot order, coloured with the slot's colour.
class MeshBuilder {
public:
    // `transform` places the part; a mirroring transform keeps the triangles facing outward.
    void add(const Mesh& part, const Mat4& transform = Mat4(1), int slot = 0);

    // Slots without a colour are white; slots without triangles are kept, empty, so material
    // indices stay what the author numbered.
    Mesh build(std::string name, const std::vector<Color>& slotColors = {}) const;

private:
    struct Slot {
        std::vector<std::uint32_t> indices;
    };
    std::vector<Vertex> vertices_;
    std::vector<Slot> slots_;
};

}  // namespace engine
