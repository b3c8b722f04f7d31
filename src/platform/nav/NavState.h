#pragma once
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::nav_detail {

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// The Detour objects behind the runtime's navigation, shared by the mesh and its agents.
struct NavState {
    static constexpr int kMaxAgents = 256;
    static constexpr int kMaxPath = 256;
    static constexpr int kMaxCorners = 32;

    std::vector<std::uint8_t> tile;  // the mesh reads it in place
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<dtCrowd, DetourFree> crowd;
    dtQueryFilter filter;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;
    // Recast lifts its surface one cell above the ground it stands for; positions go up by
    // this much on their way into Detour and down on their way out.
    float lift = 0;

    float* toNav(const float* world, float* out) const {
        out[0] = world[0];
        out[1] = world[1] + lift;
        out[2] = world[2];
        return out;
    }

    // Scratch buffers of the queries, so that no query allocates.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPath);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
    std::vector<unsigned char> cornerFlags = std::vector<unsigned char>(kMaxCorners);
    std::vector<dtPolyRef> cornerPolys = std::vector<dtPolyRef>(kMaxCorners);
};

}  // namespace engine::nav_detail
