/*
 * Feeds one scene's static colliders and this component's fields into the runtime's navigation
 * mesh. The build runs from the scene-changed callback that `awake()` hooks up, or when `build()`
 * is called directly. `onDestroy()` removes the callback and has the mesh clear what this surface
 * built, and `built_` remembers the last outcome.
 */
#include "platform/nav/NavMeshSurface.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace engine {

void NavMeshSurface::awake() {
    // A scene's wake enables its colliders object by object; the build waits for all of them.
    // Objects made by code (tests, tools) are built by calling build().
    listener_ = scenes().onActiveSceneChanged([this](Scene& next) {
        // Other scenes becoming active are ignored, and so is this one once a build has worked.
        if (&next == &gameObject().scene() && !built_) build();
    });
}

void NavMeshSurface::onDestroy() {
    // The callback captures `this`, so it must not outlive the component.
    scenes().removeActiveSceneChanged(listener_);
    if (NavMesh* mesh = NavMesh::find(runtime())) mesh->clearIfBuiltBy(this);
}

bool NavMeshSurface::build() {
    // Region, edge and detail values have no field here and keep the struct's defaults.
    NavBuildSettings settings;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    settings.volumeCenter = center;
    settings.volumeSize = size;
    const NavMesh::BuildReport report =
        NavMesh::of(runtime()).build(collectStaticGeometry(gameObject().scene(), walkableTag), settings, this);
    // A failure leaves this false, so the next activation of the scene tries again.
    built_ = report.built;
    if (!report.built) Log::error("NavMeshSurface on '" + gameObject().name() + "': " + report.error);
    return report.built;
}

STEADY_REGISTER(NavMeshSurface) {
    r.field("center", &NavMeshSurface::center)
        .field("size", &NavMeshSurface::size)
        .field("walkableTag", &NavMeshSurface::walkableTag)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight)
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
}

}  // namespace engine
