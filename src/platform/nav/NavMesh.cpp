/*
 * Holds one Detour mesh, its query and its crowd for a runtime, and moves the attached agents
 * through them. build() turns geometry into a tile and starts mesh, query and crowd in that order,
 * because the later two point at the mesh. step(), hooked to the input phase, first places agents
 * whose objects were moved, then advances the crowd and copies its positions back to the
 * transforms. A NaN placed position is the signal to place an agent again. Points read from Detour
 * have `lift`, one cell height, taken off before the scene sees them.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavState.h"

namespace engine {
namespace {

// Must equal the flag the mesh builder puts on walkable polygons: the filter lets through only
// polygons that carry this bit.
constexpr unsigned short kWalkFlag = 1;

Vec3 toVec(const float* v) { return Vec3(v[0], v[1], v[2]); }

// Radius and height have floors so that an agent set to zero still has a body. Both ranges scale
// with the radius: 0.5 gives a neighbour query range of 6 and a path optimisation range of 15.
dtCrowdAgentParams paramsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, agent.radius);
    p.height = std::max(0.1f, agent.height);
    p.maxAcceleration = std::max(0.0f, agent.acceleration);
    p.maxSpeed = std::max(0.0f, agent.speed);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    return p;
}

// Compares just the four values paramsOf takes from the agent; the rest are constants or follow
// from the radius. A further agent-driven parameter has to be compared here too, or changing it
// would not reach an agent already in the crowd.
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

// The remainder brings the difference into -180..180, so the turn takes the short way round. From
// 350 towards 10 with a step of 5, -340 becomes 20, is clamped to 5, and the result is 355. The
// result is not wrapped.
float yawTowards(float currentYaw, float targetYaw, float maxStep) {
    float delta = std::remainder(targetYaw - currentYaw, 360.0f);
    delta = std::clamp(delta, -maxStep, maxStep);
    return currentYaw + delta;
}

}  // namespace

NavMesh::NavMesh(Runtime& runtime) : runtime_(runtime), state_(std::make_unique<nav_detail::NavState>()) {
    state_->filter.setIncludeFlags(kWalkFlag);
    state_->filter.setExcludeFlags(0);
    hook_ = runtime_.addHook(FramePhase::Input, [this] { step(runtime_.time().deltaTime()); });
}

NavMesh::~NavMesh() {
    // The hook captures `this`, so it has to go before the members do. The agents are not owned
    // here; they only lose their index into a crowd that is about to disappear.
    runtime_.removeHook(hook_);
    for (NavMeshAgent* agent : agents_) agent->setCrowdIndex(-1);
}

// Creates the service on first use, whereas find() returns null when there is none.
NavMesh& NavMesh::of(Runtime& runtime) {
    if (NavMesh* mesh = runtime.services().find<NavMesh>()) return *mesh;
    return runtime.services().emplace<NavMesh>(runtime);
}

NavMesh* NavMesh::find(Runtime& runtime) { return runtime.services().find<NavMesh>(); }

bool NavMesh::ready() const { return state_->mesh != nullptr; }

void NavMesh::clear() {
    for (NavMeshAgent* agent : agents_) agent->setCrowdIndex(-1);
    // Torn down in reverse order of creation: crowd and query point at the mesh, and the mesh
    // reads the tile bytes in place.
    state_->crowd.reset();
    state_->query.reset();
    state_->mesh.reset();
    state_->tile.clear();
}

NavMesh::BuildReport NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings, const void* owner) {
    const auto started = std::chrono::steady_clock::now();
    // The old mesh goes before the new one is attempted, so a failure cannot leave agents walking
    // on stale ground.
    clear();
    owner_ = owner;
    BuildReport report;
    NavBuildOutput output = buildNavTile(geometry, settings);
    auto& s = *state_;
    // The zero flag in the mesh's init leaves the tile bytes owned by `s.tile`, which must stay
    // untouched while the mesh lives. The query gets 2048 search nodes, and the crowd is sized for
    // agents of up to 2.0 radius.
    if (output.error.empty()) {
        s.tile = std::move(output.data);
        s.mesh.reset(dtAllocNavMesh());
        s.query.reset(dtAllocNavMeshQuery());
        s.crowd.reset(dtAllocCrowd());
        if (!s.mesh || dtStatusFailed(s.mesh->init(s.tile.data(), static_cast<int>(s.tile.size()), 0)))
            output.error = "Detour refused the tile";
        else if (!s.query || dtStatusFailed(s.query->init(s.mesh.get(), 2048)))
            output.error = "the path query could not start";
        else if (!s.crowd || !s.crowd->init(nav_detail::NavState::kMaxAgents, 2.0f, s.mesh.get()))
            output.error = "the crowd could not start";
    }
    // Any of the three may already exist when a later one fails. Clearing drops them all, so
    // ready(), which looks at the mesh alone, stays truthful.
    if (!output.error.empty()) {
        clear();
        report.error = output.error;
    } else {
        report.built = true;
        report.polygons = output.polygons;
        s.agentHeight = settings.agentHeight;
        s.agentRadius = settings.agentRadius;
        s.lift = settings.cellHeight;
        for (NavMeshAgent* agent : agents_) {
            // Comparisons with NaN are false, which step() reads as "moved".
            agent->setPlacedAt(Vec3(std::nanf("")));  // placed at the next step
        }
    }
    report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    lastBuild_ = report;
    return report;
}

Vec3 NavMesh::placementReach() const { return Vec3(state_->agentRadius * 2, state_->agentHeight * 0.5f, state_->agentRadius * 2); }

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& point, const Vec3& reach) const {
    if (!ready()) return std::nullopt;
    dtPolyRef ref = 0;
    Vec3 nearest, at;
    state_->toNav(&point.x, &at.x);
    // Detour reports success with a zero reference when no polygon lies in the box, so both are
    // checked.
    if (dtStatusFailed(state_->query->findNearestPoly(&at.x, &reach.x, &state_->filter, &ref, &nearest.x)) || !ref)
        return std::nullopt;
    return nearest - Vec3(0, state_->lift, 0);
}

// Searches polygons first, then pulls the route tight into corners, the first being the start
// point on the mesh. Although const, it writes the path and corner buffers in the shared state, so
// two calls must not overlap.
NavPathStatus NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!ready()) return NavPathStatus::Invalid;
    auto& s = *state_;
    const Vec3 reach = placementReach();
    dtPolyRef start = 0, end = 0;
    Vec3 startPoint, endPoint, navFrom, navTo;
    s.query->findNearestPoly(s.toNav(&from.x, &navFrom.x), &reach.x, &s.filter, &start, &startPoint.x);
    s.query->findNearestPoly(s.toNav(&to.x, &navTo.x), &reach.x, &s.filter, &end, &endPoint.x);
    if (!start || !end) return NavPathStatus::Invalid;
    int count = 0;
    const dtStatus status = s.query->findPath(start, end, &startPoint.x, &endPoint.x, &s.filter, s.path.data(),
                                              &count, nav_detail::NavState::kMaxPath);
    if (dtStatusFailed(status) || count == 0) return NavPathStatus::Invalid;
    // The last polygon is compared as well because a route longer than kMaxPath is cut short, and
    // then does not end on the target's polygon.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || s.path[static_cast<size_t>(count - 1)] != end;
    Vec3 goal = endPoint;
    // The corners have to end on the last polygon reached, so the goal is pulled back to its
    // closest point there.
    if (partial) s.query->closestPointOnPoly(s.path[static_cast<size_t>(count - 1)], &endPoint.x, &goal.x, nullptr);
    int ncorners = 0;
    s.query->findStraightPath(&startPoint.x, &goal.x, s.path.data(), count, s.corners.data(), s.cornerFlags.data(),
                              s.cornerPolys.data(), &ncorners, nav_detail::NavState::kMaxCorners);
    for (int i = 0; i < ncorners; ++i)
        corners.push_back(toVec(&s.corners[static_cast<size_t>(i) * 3]) - Vec3(0, s.lift, 0));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavMesh::triangles(std::vector<Vec3>& out) const {
    out.clear();
    if (!ready()) return;
    const dtNavMesh& mesh = *state_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices and edge flags.
                // Indices below the polygon's vertex count name its own vertices, the rest its
                // extra detail vertices: with 4 vertices, index 5 is the detail vertex at vertBase
                // + 1.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.push_back(toVec(v) - Vec3(0, state_->lift, 0));
                }
            }
        }
    }
}

void NavMesh::clearIfBuiltBy(const void* owner) {
    if (owner_ == owner) clear();
}

// Attaching twice keeps one entry. The agent has no crowd index until the next step places it.
void NavMesh::attach(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.setPlacedAt(Vec3(std::nanf("")));
}

void NavMesh::detach(NavMeshAgent& agent) {
    // The crowd slot is released while the index is still known; after clear() there is neither
    // crowd nor index.
    if (agent.crowdIndex() >= 0 && state_->crowd) state_->crowd->removeAgent(agent.crowdIndex());
    agent.setCrowdIndex(-1);
    std::erase(agents_, &agent);
}

void NavMesh::step(float dt) {
    auto& s = *state_;
    if (!s.crowd) return;
    // Agents moved by anyone else since the last step are placed anew where they now stand.
    for (NavMeshAgent* agent : agents_) {
        const Vec3 at = agent->transform().position();
        const Vec3 placed = agent->placedAt();
        // Written as "not all below" so that NaN counts as moved. Shifts under a millimetre on
        // each axis are ignored and overwritten by the crowd's position.
        const bool moved = !(glm::all(glm::lessThan(glm::abs(at - placed), Vec3(1e-3f))));
        if (moved) {
            if (agent->crowdIndex() >= 0) s.crowd->removeAgent(agent->crowdIndex());
            agent->setCrowdIndex(-1);
            // Recorded before the search, so an agent that finds no mesh or no free slot is not
            // tried again, nor warned about again, every frame; it waits until it moves or a new
            // mesh is built.
            agent->setPlacedAt(at);
            const Vec3 reach = placementReach();
            dtPolyRef ref = 0;
            Vec3 onMesh, navAt;
            if (dtStatusFailed(s.query->findNearestPoly(s.toNav(&at.x, &navAt.x), &reach.x, &s.filter, &ref, &onMesh.x)) ||
                !ref)
                continue;
            const dtCrowdAgentParams params = paramsOf(*agent);
            const int index = s.crowd->addAgent(&onMesh.x, &params);
            if (index < 0) {
                Log::warning("NavMeshAgent on '" + agent->gameObject().name() + "': the crowd is full");
                continue;
            }
            agent->setCrowdIndex(index);
            agent->transform().setPosition(onMesh - Vec3(0, s.lift, 0));
            // Reads the position back from the transform, so rounding there is not mistaken for a
            // move at the next step.
            agent->setPlacedAt(agent->transform().position());
            // The new crowd slot knows nothing of the old target, so the agent sends it again.
            if (agent->hasDestination()) agent->requestMove();
        } else if (agent->crowdIndex() >= 0) {
            const dtCrowdAgent* crowdAgent = s.crowd->getAgent(agent->crowdIndex());
            const dtCrowdAgentParams params = paramsOf(*agent);
            if (!sameParams(params, crowdAgent->params)) s.crowd->updateAgentParameters(agent->crowdIndex(), &params);
        }
    }
    // A zero step still places agents, which warp() relies on, but moves nobody.
    if (dt <= 0) return;
    s.crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex() < 0) continue;
        const dtCrowdAgent* crowdAgent = s.crowd->getAgent(agent->crowdIndex());
        Transform& t = agent->transform();
        t.setPosition(toVec(crowdAgent->npos) - Vec3(0, s.lift, 0));
        agent->setPlacedAt(t.position());
        const Vec3 v = toVec(crowdAgent->vel);
        // The squared speed limit 0.01 means 0.1 m/s; below that the heading is too unsteady to
        // turn by. Yaw is 0 along +z and 90 along +x, and the new rotation keeps yaw only. At 120
        // degrees per second, a step of 0.02 s turns at most 2.4 degrees.
        if (agent->updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
            const Vec3 f = t.forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float wanted = glm::degrees(std::atan2(v.x, v.z));
            t.setRotation(eulerDegrees(Vec3(0, yawTowards(current, wanted, agent->angularSpeed * dt), 0)));
        }
        // The floor of 0.05 lets an agent with a stopping distance of 0 arrive, since it seldom
        // hits the exact point. Arrival ends the crowd's steering but keeps the destination.
        if (agent->hasDestination() && !agent->arrived() && !agent->pathPending() &&
            agent->remainingDistance() <= std::max(agent->stoppingDistance, 0.05f)) {
            s.crowd->resetMoveTarget(agent->crowdIndex());
            agent->setArrived(true);
        }
    }
}

}  // namespace engine
