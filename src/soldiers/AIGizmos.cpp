// A soldier's gizmos in the developer overlay.
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugLines.h"
#include "soldiers/AI.h"

void AI::drawGizmos(engine::DebugLines& lines) const {
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    const engine::Color red{1, 0, 0, 1};
    const engine::Color green{0, 1, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    const engine::Transform& body = transform();
    const engine::Vec3 at = body.position();
    const engine::Vec3 up = body.up();
    const engine::Vec3 eye = at + up * eyeHeight;
    lines.sphere(at, 0.2f, yellow);
    lines.sphere(at + engine::Vec3(0, eyeHeight, 0), 0.2f, red);

    // The line of fire: red where something stands in it.
    const bool clear = !engine::PhysicsWorld::of(runtime()).linecast(eye, lastVisibleTargetPosition);
    lines.line(eye, lastVisibleTargetPosition, clear ? green : red);
    lines.sphere(lastVisibleTargetPosition, 0.2f, clear ? green : red);

    if (const engine::GameObject* t = target.get())
        lines.line(eye, t->transform().position() + up * targetEyeHeight, yellow);
    lines.sphere(at + body.forward() * 0.6f + up * eyeHeight, 0.2f, green);
    const engine::Vec3 forward = body.forward();
    const engine::Vec3 left(-forward.z, 0, forward.x);  // forward turned −90° about the vertical
    const engine::NavMeshAgent* a = agent.get();
    const float radius = a ? a->radius : 0;
    lines.sphere(eye + left * radius, 0.2f, blue);
    lines.sphere(eye - left * radius, 0.2f, blue);
}
