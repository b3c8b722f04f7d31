#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class NavMesh;
enum class NavPathStatus;

// Walks its object over the runtime's navigation mesh: it heads for a destination along the
// path Detour finds, keeps to the path's corridor, turns toward where it goes and steers
// around other agents. An agent whose object is moved off the mesh (pushed, carried, placed
// badly) is off the mesh until it is moved back onto it; it then walks on.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;          // m/s
    float acceleration = 8;      // m/s²
    float angularSpeed = 120;    // degrees per second
    float stoppingDistance = 0;  // stops this far from the destination
    float radius = 0.5f;
    float height = 2;
    bool updateRotation = true;

    // False when off the mesh, or when nothing on the mesh lies near `target`.
    bool setDestination(const Vec3& target);
    // Where on the mesh the agent heads for (the nearest point to what it was given).
    Vec3 destination() const;
    void resetPath();
    // Stop halts the agent where it stands and keeps its path; resume walks it on.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    // Along the path; infinite while the path is still being found, 0 with no destination.
    float remainingDistance() const;
    Vec3 velocity() const;
    // Moves the agent to `position` on the mesh at once; false when the mesh is not near it.
    bool warp(const Vec3& position);

    // Navigation plumbing.
    int crowdIndex() const { return crowdIndex_; }
    void setCrowdIndex(int index) { crowdIndex_ = index; }
    bool hasDestination() const { return hasDestination_; }
    bool arrived() const { return arrived_; }
    void setArrived(bool arrived) { arrived_ = arrived; }
    std::uint64_t targetPoly() const { return targetPoly_; }
    Vec3 placedAt() const { return placedAt_; }
    void setPlacedAt(const Vec3& at) { placedAt_ = at; }
    bool requestMove();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    NavMesh* mesh() const;

    int crowdIndex_ = -1;
    Vec3 destination_{0};  // as Detour sees it
    Vec3 placedAt_{0};
    std::uint64_t targetPoly_ = 0;
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
};

}  // namespace engine
