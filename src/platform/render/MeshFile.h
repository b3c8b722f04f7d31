#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Value.h"
#include "platform/render/Mesh.h"
#include "platform/scene_io/DataKinds.h"

namespace engine {

// Mesh assets written as data: a list of default material colours and of placed procedural
// parts, each in one material slot.
//   { "materials": ["#2f6b3a", "#e8d9a8"],
//     "parts": [ { "shape": "lathe", "profile": [[0, 0], [0.04, 0], [0.04, 0.2], [0, 0.2]] },
//                { "shape": "cylinder", "radius": 0.041, "height": 0.06, "position": [0, 0.1, 0],
//                  "material": 1 } ] }
// Shapes: box (size), sphere (radius, segments, rings), cylinder, cone (radius, height,
// segments), capsule (radius, height, segments, rings), plane, quad (size), lathe (profile,
// segments, crease), extrude (polygon, depth, crease). An absent or zero parameter takes the
// shape's default. Each part may be placed with "position", "rotation" (Euler degrees), "scale".
//
// The numbers stay within what a prop of this game uses, generously (MeshLimits); anything past
// them is refused before a vertex is built.
struct MeshLimits {
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxParts = 256;
    static constexpr int kMaxSegments = 256;
    static constexpr int kMaxRings = 128;
    static constexpr std::size_t kMaxProfilePoints = 256;
    static constexpr std::size_t kMaxPolygonPoints = 256;
    static constexpr float kMaxLength = 1000;  // metres: sizes, radii, heights, depths, offsets
    static constexpr float kMaxScale = 1000;
    static constexpr std::uint64_t kMaxVertices = 65536;  // the whole mesh, every part counted
};

// Reads `data` into a mesh named `name`; nullptr with `error` naming the JSON pointer and the
// problem when the description is bad.
std::shared_ptr<const Mesh> meshFromData(const Value& data, const std::string& name, std::string& error);

// The same from a mesh file of a data folder ("meshes/bottle.json"); errors start with the file's
// label ("data/meshes/bottle.json: /parts/0/segments: ...").
std::shared_ptr<const Mesh> readMeshFile(const DataFolder& folder, const std::string& path, const std::string& name,
                                         std::string& error);

// The data check of a mesh file (the "mesh" data kind).
void checkMeshFile(const Value& data, const DataFile& file, LoadErrors& errors);

}  // namespace engine
