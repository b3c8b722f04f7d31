#include "soldiers/SoldierOverlay.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/DebugLines.h"
#include "soldiers/AI.h"

namespace {

const engine::Color kMesh{0.2f, 0.75f, 1.0f, 0.55f};
const engine::Color kPath{1.0f, 0.45f, 0.1f, 1.0f};

}  // namespace

bool SoldierOverlay::shown() const {
    const engine::DebugLines* lines = runtime().services().find<engine::DebugLines>();
    return lines && lines->shown;
}

void SoldierOverlay::setShown(bool shown) { engine::DebugLines::of(runtime()).shown = shown; }

void SoldierOverlay::start() {
    if (shownAtStart) setShown(true);
    triangles_.reserve(4096);
    corners_.reserve(64);
}

void SoldierOverlay::lateUpdate() {
    if (const engine::Input* input = runtime().services().find<engine::Input>(); input && input->getKeyDown(engine::Key::F3))
        setShown(!shown());
    if (!shown()) return;
    if (navMesh) drawNavMesh();
    if (paths) drawPaths();
    const engine::kit::NpcRoster* roster = getComponent<engine::kit::NpcRoster>();
    if (!roster) return;
    engine::DebugLines& lines = engine::DebugLines::of(runtime());
    for (const auto& entry : roster->Npcs)
        if (const AI* ai = dynamic_cast<const AI*>(entry.get()); ai && ai->isActiveAndEnabled() && (allGizmos || ai->drawDebugGizmos))
            ai->drawGizmos(lines);
}

void SoldierOverlay::drawNavMesh() {
    engine::NavMesh* mesh = engine::NavMesh::find(runtime());
    if (!mesh || !mesh->ready()) return;
    if (builtIn_ != mesh->lastBuild().milliseconds) {
        builtIn_ = mesh->lastBuild().milliseconds;
        mesh->triangles(triangles_);
    }
    engine::DebugLines& lines = engine::DebugLines::of(runtime());
    const engine::Vec3 lift(0, 0.05f, 0);  // just above the ground, so it is not hidden in it
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        lines.line(triangles_[i] + lift, triangles_[i + 1] + lift, kMesh);
        lines.line(triangles_[i + 1] + lift, triangles_[i + 2] + lift, kMesh);
        lines.line(triangles_[i + 2] + lift, triangles_[i] + lift, kMesh);
    }
}

void SoldierOverlay::drawPaths() {
    engine::NavMesh* mesh = engine::NavMesh::find(runtime());
    const engine::kit::NpcRoster* roster = getComponent<engine::kit::NpcRoster>();
    if (!mesh || !mesh->ready() || !roster) return;
    engine::DebugLines& lines = engine::DebugLines::of(runtime());
    const engine::Vec3 lift(0, 0.1f, 0);
    for (const auto& entry : roster->Npcs) {
        const engine::kit::NpcSoldier* soldier = entry.get();
        const engine::NavMeshAgent* agent = soldier ? soldier->getComponent<engine::NavMeshAgent>() : nullptr;
        if (!agent || !agent->isOnNavMesh() || !agent->hasDestination() || agent->isStopped() || agent->arrived()) continue;
        engine::Vec3 from = agent->transform().position();
        mesh->findPath(from, agent->destination(), corners_);
        for (const engine::Vec3& corner : corners_) {
            lines.line(from + lift, corner + lift, kPath);
            from = corner;
        }
    }
}

STEADY_REGISTER(SoldierOverlay) {
    r.field("shownAtStart", &SoldierOverlay::shownAtStart)
        .field("navMesh", &SoldierOverlay::navMesh)
        .field("paths", &SoldierOverlay::paths)
        .field("allGizmos", &SoldierOverlay::allGizmos);
}
