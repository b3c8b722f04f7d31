/*
 * Turns orders to one agent into requests to the shared crowd and reads its progress back.
 * Enabling only attaches the agent; it gets a crowd index when the mesh next steps, and until then
 * setDestination() fails. Destination, target polygon and flags are kept here because the crowd
 * slot can be dropped and replaced, after which requestMove() sends them again. The progress
 * queries combine these flags with the crowd's own target state.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavState.h"

namespace engine {
namespace {

// Null covers no navigation, an agent off the mesh and a cleared crowd alike, so the queries need
// one check.
const dtCrowdAgent* crowdAgentOf(NavMesh* mesh, int index) {
    if (!mesh || index < 0 || !mesh->state().crowd) return nullptr;
    return mesh->state().crowd->getAgent(index);
}

// The three states between asking for a path and having an answer.
bool requesting(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING || a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavMesh* NavMeshAgent::mesh() const { return NavMesh::find(runtime()); }

void NavMeshAgent::onEnable() { NavMesh::of(runtime()).attach(*this); }

// Goes through mesh(), which does not create the service, so disabling during shutdown cannot
// bring it back. `stopped_` is kept across disabling.
void NavMeshAgent::onDisable() {
    if (NavMesh* navigation = mesh()) navigation->detach(*this);
    hasDestination_ = false;
    arrived_ = false;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    NavMesh* navigation = mesh();
    if (!navigation || crowdIndex_ < 0) return false;
    auto& s = navigation->state();
    // Wider than the reach used for placing agents: radius 0.5 and height 2 give half extents of 3
    // x 4 x 3.
    const Vec3 reach(radius * 4 + 1, height * 2, radius * 4 + 1);
    dtPolyRef ref = 0;
    Vec3 onMesh, navTarget;
    if (dtStatusFailed(s.query->findNearestPoly(s.toNav(&target.x, &navTarget.x), &reach.x, &s.filter, &ref, &onMesh.x)) ||
        !ref) {
        // A target with no mesh nearby also cancels the previous destination, while the early
        // return for an agent off the mesh leaves it alone.
        resetPath();
        return false;
    }
    // Kept in Detour's space, as requestMoveTarget and the distance sums need it; destination()
    // takes the lift off for callers.
    destination_ = onMesh;
    targetPoly_ = ref;
    hasDestination_ = true;
    arrived_ = false;
    return requestMove();
}

bool NavMeshAgent::requestMove() {
    NavMesh* navigation = mesh();
    if (!navigation || crowdIndex_ < 0 || !hasDestination_) return false;
    // A stopped agent accepts the order without passing it on, since a move request would replace
    // the zero velocity that holds it; resume() sends it.
    if (stopped_) return true;
    return navigation->state().crowd->requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(targetPoly_), &destination_.x);
}

Vec3 NavMeshAgent::destination() const {
    const NavMesh* navigation = mesh();
    return destination_ - Vec3(0, navigation ? navigation->state().lift : 0, 0);
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (NavMesh* navigation = mesh(); navigation && crowdIndex_ >= 0) navigation->state().crowd->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::stop() {
    stopped_ = true;
    NavMesh* navigation = mesh();
    if (!navigation || crowdIndex_ < 0) return;
    // Detour's crowd has no brake: a velocity request of zero halts the agent where it is.
    const float still[3] = {0, 0, 0};
    navigation->state().crowd->requestMoveVelocity(crowdIndex_, still);
}

void NavMeshAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    // With nowhere left to go, the zero velocity request is simply withdrawn.
    if (hasDestination_ && !arrived_)
        requestMove();
    else if (NavMesh* navigation = mesh(); navigation && crowdIndex_ >= 0)
        navigation->state().crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* a = crowdAgentOf(mesh(), crowdIndex_);
    if (!a || !hasDestination_) return false;
    // Arriving and stopping both take the crowd's target out of the valid state, so the flags
    // answer for those cases.
    return arrived_ || stopped_ || a->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* a = crowdAgentOf(mesh(), crowdIndex_);
    return a && hasDestination_ && !arrived_ && !stopped_ && requesting(*a);
}

NavPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* a = crowdAgentOf(mesh(), crowdIndex_);
    if (!a || !hasDestination_ || a->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    // A pending path reads as Invalid too; pathPending() tells the two apart.
    if (requesting(*a)) return NavPathStatus::Invalid;
    // When the target cannot be reached, the corridor ends on some other polygon.
    return a->corridor.getLastPoly() == static_cast<dtPolyRef>(targetPoly_) ? NavPathStatus::Complete : NavPathStatus::Partial;
}

float NavMeshAgent::remainingDistance() const {
    NavMesh* navigation = mesh();
    const dtCrowdAgent* a = crowdAgentOf(navigation, crowdIndex_);
    if (!a || !hasDestination_) return 0;
    const Vec3 at(a->npos[0], a->npos[1], a->npos[2]);
    // The crowd's target is already reset by now, so the straight line to the stored destination
    // is used; both points are in Detour's space.
    if (arrived_) return glm::distance(at, destination_);
    if (requesting(*a)) return std::numeric_limits<float>::infinity();
    auto& s = navigation->state();
    // The corridor's corners, not just the crowd's few steering corners, so the figure is the
    // walk that is left.
    auto& corridor = const_cast<dtPathCorridor&>(a->corridor);
    // Overwrites the corner buffers shared with NavMesh::findPath, so their contents are good only
    // until the next such call.
    const int n = corridor.findCorners(s.corners.data(), s.cornerFlags.data(), s.cornerPolys.data(),
                                       nav_detail::NavState::kMaxCorners, s.query.get(), &s.filter);
    float total = 0;
    Vec3 from = at;
    for (int i = 0; i < n; ++i) {
        const Vec3 corner(s.corners[static_cast<size_t>(i) * 3], s.corners[static_cast<size_t>(i) * 3 + 1],
                          s.corners[static_cast<size_t>(i) * 3 + 2]);
        total += glm::distance(from, corner);
        from = corner;
    }
    // If the corners stop short of the path's end, or there are none, the rest is added as a
    // straight line. Legs of 3 and 4 and then 10 to the target give 17, which may be less than the
    // real walk.
    if (n == 0 || !(s.cornerFlags[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END))
        total += glm::distance(from, Vec3(a->targetPos[0], a->targetPos[1], a->targetPos[2]));
    return total;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* a = crowdAgentOf(mesh(), crowdIndex_);
    return a ? Vec3(a->vel[0], a->vel[1], a->vel[2]) : Vec3(0);
}

bool NavMeshAgent::warp(const Vec3& position) {
    NavMesh* navigation = mesh();
    if (!navigation) return false;
    transform().setPosition(position);
    // Forces placement even when the position is unchanged. The zero step then does it at once,
    // along with any other agents waiting to be placed. If no mesh is near, the object still stays
    // at `position`.
    setPlacedAt(Vec3(std::nanf("")));
    navigation->step(0);
    return isOnNavMesh();
}

// Only the tuning values are registered; destination, flags and crowd index are run-time state.
STEADY_REGISTER(NavMeshAgent) {
    r.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
