#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

class dtNavMesh;

namespace engine {

struct NavGeometry;

// How the walkable surface is voxelised and who walks on it. Lengths in metres, angles in
// degrees.
struct NavBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45;
    float regionMinSize = 8;     // cells, as an edge length
    float regionMergeSize = 20;  // cells, as an edge length
    float edgeMaxLength = 12;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6;  // cells
    float detailSampleMaxError = 1;  // cells
    // The volume to build in; an empty one (zero size) takes the geometry's bounds.
    Vec3 volumeCenter{0};
    Vec3 volumeSize{0};
};

struct NavBuildOutput {
    std::vector<std::uint8_t> data;  // Detour tile data, owned by the mesh once added
    int polygons = 0;
    std::string error;  // empty when built
};

// Voxelises `geometry` with Recast into one Detour tile.
NavBuildOutput buildNavTile(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
