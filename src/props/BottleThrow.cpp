#include "props/BottleThrow.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "props/destruction.h"

void BottleThrow::PickUpBottle() {
    const int usable = std::min(templatesUsed, static_cast<int>(bottleTemplates.size()));
    if (usable == 0) {
        engine::Log::error("BottleThrow on '" + gameObject().name() + "': no bottle templates");
        return;
    }
    const auto& bottleTemplate = bottleTemplates[static_cast<size_t>(random().range(0, usable))];
    if (!bottleTemplate) return;
    engine::Transform& hand = parentBone ? parentBone->transform() : transform();
    engine::GameObject& bottle = runtime().instantiate(bottleTemplate->root(), &hand);
    bottle.transform().setLocalPosition(engine::Vec3(0));
    if (auto* prop = bottle.getComponent<destruction>()) prop->thowerAnimator.reset(getComponent<engine::Animator>());
    Bottleobj.reset(&bottle);
}

void BottleThrow::ReleaseTheBottle() {
    engine::GameObject* bottle = Bottleobj.get();
    if (!bottle) return;
    throwBottle = true;
    engine::Transform& t = bottle->transform();
    t.setParent(nullptr, true);
    t.setLocalScale(engine::Vec3(releasedScale));
    if (parentBone) t.setRotation(parentBone->transform().rotation());
    // The collider first: a push given to a body without one would be lost. Its hull is set
    // before it is attached, so it joins the world whole.
    auto collider = std::make_unique<engine::MeshCollider>();
    collider->mesh = hullOf(*bottle);
    collider->convex = true;
    bottle->addComponent(std::move(collider));
    if (auto* body = bottle->getComponent<engine::Rigidbody>()) {
        body->useGravity = true;
        body->addForce(transform().forward() * throwForce);
        body->addTorque(engine::Vec3(0, throwTorque, 0));
    }
}

std::shared_ptr<const engine::CollisionMesh> BottleThrow::hullOf(engine::GameObject& bottle) {
    const auto* renderer = bottle.getComponent<engine::MeshRenderer>();
    const std::shared_ptr<const engine::Mesh> mesh = renderer ? renderer->mesh : nullptr;
    if (!mesh) return nullptr;
    for (const auto& [known, hull] : hulls_)
        if (known == mesh) return hull;
    auto hull = std::make_shared<engine::CollisionMesh>();
    hull->vertices.reserve(mesh->vertices.size());
    for (const auto& vertex : mesh->vertices) hull->vertices.push_back(vertex.position);
    hull->indices = mesh->indices;
    hulls_.emplace_back(mesh, hull);
    return hull;
}

STEADY_REGISTER(BottleThrow) {
    r.field("parentBone", &BottleThrow::parentBone)
        .field("bottleTemplates", &BottleThrow::bottleTemplates)
        .field("bottleRotation", &BottleThrow::bottleRotation)
        .method("PickUpBottle", &BottleThrow::PickUpBottle)
        .method("ReleaseTheBottle", &BottleThrow::ReleaseTheBottle);
}
