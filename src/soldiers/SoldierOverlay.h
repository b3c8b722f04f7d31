#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

// The developer overlay of the soldiers, switched on and off with F3: the walkable surface of
// the navigation mesh, each moving soldier's path to where it heads, and every soldier's
// gizmos (its position and eyes, its line of fire, its target, its facing and its width).
// Sits on "NPC Manager" beside the roster.
class SoldierOverlay : public engine::Behaviour {
public:
    bool shownAtStart = false;
    bool navMesh = true;
    bool paths = true;
    bool allGizmos = true;  // false: only soldiers with drawDebugGizmos

    bool shown() const;
    void setShown(bool shown);

protected:
    void start() override;
    void lateUpdate() override;

private:
    void drawNavMesh();
    void drawPaths();

    std::vector<engine::Vec3> triangles_;
    std::vector<engine::Vec3> corners_;
    double builtIn_ = -1;  // the build the triangles belong to
};
