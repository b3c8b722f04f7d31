/*
 * Builds one Detour tile from static triangles with Recast. Settings are checked and converted to
 * cells, the triangles are voxelised, unwalkable space is filtered, eroded and cut away, and what
 * remains becomes regions, contours, polygons and finally a block of bytes. Each stage reads the
 * result of earlier ones, so the order matters. A stage that fails returns a message and no data,
 * and the owning pointers release whatever was made so far.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/nav/NavGeometry.h"

namespace engine {
namespace {

// One deleter with an overload per Recast type, so RcPtr picks the matching free function at
// compile time.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, HeightfieldFree>;

// Must equal the flag the navigation's query filter includes, or no polygon would be found.
constexpr unsigned short kWalkFlag = 1;

NavBuildOutput failed(std::string why) {
    NavBuildOutput out;
    out.error = std::move(why);
    return out;
}

}  // namespace

NavBuildOutput buildNavTile(const NavGeometry& geometry, const NavBuildSettings& s) {
    if (geometry.empty()) return failed("no static collider to walk on");
    // The negated comparisons also turn away NaN, which `<= 0` would let through.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0)
        return failed("cell size, cell height and agent height must be positive");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells errs against the
    // agent. With cells 0.2 high and 0.3 wide, height 1.9 becomes 10 cells, climb 0.5 becomes 2
    // and radius 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as side lengths in cells and squared into areas: 8 means 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    // The sample distance counts in cells; under 0.9 it turns the extra height samples off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    Vec3 min, max;
    geometry.bounds(min, max);
    // A volume replaces the geometry's bounds in x and z only when both sizes are positive, and in
    // y only when its height is too. Size 10 around centre 5 spans 0 to 10.
    if (s.volumeSize.x > 0 && s.volumeSize.z > 0) {
        const Vec3 half = s.volumeSize * 0.5f;
        min.x = s.volumeCenter.x - half.x;
        min.z = s.volumeCenter.z - half.z;
        max.x = s.volumeCenter.x + half.x;
        max.z = s.volumeCenter.z + half.z;
        if (s.volumeSize.y > 0) {
            min.y = s.volumeCenter.y - half.y;
            max.y = s.volumeCenter.y + half.y;
        }
    }
    std::memcpy(cfg.bmin, &min.x, sizeof cfg.bmin);
    std::memcpy(cfg.bmax, &max.x, sizeof cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return failed("the build volume is empty");
    // Limits memory and time before the grid is allocated: 2000 x 2000 cells just pass, 2001 x
    // 2000 do not.
    if (static_cast<long>(cfg.width) * cfg.height > 4'000'000L)
        return failed("the build volume has " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                      " cells; give the surface a smaller volume or a larger cell size");

    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("out of memory for the height field");

    // Relies on Vec3 being three packed floats, as the copies into the bounds do.
    const auto* verts = reinterpret_cast<const float*>(geometry.vertices.data());
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    // Triangles start out unwalkable; the marking below sets those within the slope limit. The
    // unwalkable ones are still rasterised, because they block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.triangles.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return failed("rasterising the triangles failed");

    // This filter can make low obstacles walkable again, so it runs before the ledge filter, which
    // must have the later say.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("building the compact height field failed");
    // The compact field holds all that later stages need, so the larger one is freed early.
    solid.reset();
    // Shrinks the area by the agent's radius so that its centre can use the whole mesh. Ground
    // beside a tall box loses its margin here, which is why the volumes are cut afterwards without
    // any widening.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding the walkable area failed");

    // Roofs and insides of closed volumes: walked on by nobody.
    for (const NavGeometry::Solid& volume : geometry.solids) {
        if (volume.maxY - volume.minY <= s.agentMaxClimb) continue;  // a step: walked over
        std::vector<float> poly;
        poly.reserve(volume.footprint.size() * 3);
        for (const Vec2& p : volume.footprint) poly.insert(poly.end(), {p.x, volume.minY, p.y});
        // The extra cell catches roofs that voxelising rounded up. With cells 0.2 high, counted
        // from 0, a roof at 1.05 lands on level 6; a limit of 1.05 reaches only level 5, while
        // 1.25 reaches 6.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(volume.footprint.size()), volume.minY,
                             volume.maxY + cfg.ch, RC_NULL_AREA, *chf);
    }

    // The regions grow from this distance field, so it has to come first. Their border is 0
    // because there is only one tile.
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("building the distance field failed");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failed("building regions failed");

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("tracing contours failed");
    RcPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return failed("building polygons failed");
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("building the detail mesh failed");
    // Checked here so that an empty or oversized mesh gets a clear message; Detour's 16-bit vertex
    // indices set the upper limit.
    if (mesh->npolys == 0) return failed("nothing in the build volume is walkable");
    if (mesh->nverts >= 0xffff) return failed("too many vertices for one tile");

    for (int i = 0; i < mesh->npolys; ++i) {
        // Recast leaves the flags at zero, and a polygon without the flag would be skipped by
        // every filtered query.
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike their namesakes in `cfg`, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::memcpy(params.bmin, mesh->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, mesh->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up finding the polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return failed("creating the Detour tile failed");
    NavBuildOutput out;
    // Copied out because the buffer belongs to Detour's allocator and has to go back through
    // dtFree.
    out.data.assign(data, data + size);
    dtFree(data);
    out.polygons = mesh->npolys;
    return out;
}

}  // namespace engine
