#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

// Builds the runtime's navigation mesh from the static colliders of its scene once the scene
// has woken (every collider of the scene enabled), so that soldiers find the mesh from their
// first frame. Objects tagged `walkableTag` are the ground; every other closed collider is a
// solid volume walked around. The mesh covers `size` around `center` (world), or all the
// static colliders when `size` is zero.
class NavMeshSurface : public Behaviour {
public:
    Vec3 center{0};
    Vec3 size{0};
    std::string walkableTag = "Ground";
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45;

    // Builds now; false (with a log line naming the object) when nothing walkable came of it.
    bool build();

protected:
    void awake() override;
    void onDestroy() override;

private:
    int listener_ = 0;
    bool built_ = false;
};

}  // namespace engine
