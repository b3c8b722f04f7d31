#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Value.h"
#include "platform/render/Mesh.h"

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
// Reads `data` into a mesh named `name`; nullptr with `error` naming the JSON pointer and the
// problem when the description is bad.
std::shared_ptr<const Mesh> meshFromData(const Value& data, const std::string& name, std::string& error);

// The same from a JSON file; errors start with the file name.
std::shared_ptr<const Mesh> readMeshFile(const std::filesystem::path& file, const std::string& name,
                                         std::string& error);

}  // namespace engine
