#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshAgent;
class Runtime;

namespace nav_detail {
struct NavState;
}

enum class NavPathStatus { Complete, Partial, Invalid };

// The navigation of one runtime, kept among its services: the Detour mesh of the loaded
// scene, its queries and the crowd that walks the agents. The scene's `NavMeshSurface`
// builds the mesh when the scene has loaded; the crowd steps once per frame, before the
// physics steps and the behaviours' updates, on scaled time.
class NavMesh {
public:
    explicit NavMesh(Runtime& runtime);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& of(Runtime& runtime);
    static NavMesh* find(Runtime& runtime);

    struct BuildReport {
        bool built = false;
        std::string error;
        int polygons = 0;
        double milliseconds = 0;
    };
    // Replaces the mesh; every agent is placed anew (or found off the mesh). A failed build
    // leaves no mesh.
    // `owner` marks who built it, for clearIfBuiltBy.
    BuildReport build(const NavGeometry& geometry, const NavBuildSettings& settings, const void* owner = nullptr);
    void clear();
    // Clears the mesh unless someone else has built one since `owner` did.
    void clearIfBuiltBy(const void* owner);
    bool ready() const;
    const BuildReport& lastBuild() const { return lastBuild_; }

    // The nearest point on the mesh within `reach` (half extents) of `point`.
    std::optional<Vec3> nearestPoint(const Vec3& point, const Vec3& reach) const;
    // The corners of the shortest path; partial when `to` cannot be reached, ending where the
    // path comes closest. `corners` is reused.
    NavPathStatus findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    // Triangles of the walkable surface (developer overlay and tests).
    void triangles(std::vector<Vec3>& out) const;

    // How far from an agent's feet the mesh is looked for when placing it.
    Vec3 placementReach() const;

    // Agent plumbing.
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    nav_detail::NavState& state() const { return *state_; }
    // One crowd step of `dt` seconds (the frame hook's work; benchmarks may call it).
    void step(float dt);

private:
    Runtime& runtime_;
    std::unique_ptr<nav_detail::NavState> state_;
    std::vector<NavMeshAgent*> agents_;
    BuildReport lastBuild_;
    const void* owner_ = nullptr;
    int hook_ = 0;
};

}  // namespace engine
