#include "props/BottleThrow.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "props/destruction.h"

void BottleThrow::PrepareForPlay() {
    // Once the stock lists exist, a further call builds nothing.
    if (!prepared_.empty()) return;
    // Six templates give 4 here and three give 3, so an index below usable stays inside the list.
    const int usable = std::min(templatesUsed, static_cast<int>(bottleTemplates.size()));
    // Null templates get a list too, which stays empty, so prepared_[i] keeps matching
    // bottleTemplates[i].
    prepared_.resize(static_cast<size_t>(usable));
    // Built under an asleep holder so that none of them wakes (and lists itself) before it is
    // picked up; each then waits, asleep itself, in the hand.
    engine::GameObject& holder = runtime().createObject("(bottle holder)", &transform());
    holder.setActive(false);
    for (int i = 0; i < usable; ++i) {
        const auto& bottleTemplate = bottleTemplates[static_cast<size_t>(i)];
        if (!bottleTemplate) continue;
        auto& stock = prepared_[static_cast<size_t>(i)];
        stock.reserve(preparedPerTemplate);
        for (int n = 0; n < preparedPerTemplate; ++n) {
            engine::GameObject& bottle = build(*bottleTemplate, holder.transform());
            // Deactivated in its own right before it leaves the inactive holder; otherwise the
            // move under an active hand would wake it.
            bottle.setActive(false);
            bottle.transform().setParent(&hand(), false);
            bottle.transform().setLocalPosition(engine::Vec3(0));
            stock.emplace_back(&bottle);
            // Flying, it is a moving convex body at the released scale.
            if (auto* collider = bottle.getComponent<engine::MeshCollider>())
                engine::PhysicsWorld::of(runtime()).prepareHull(collider->mesh, engine::Vec3(releasedScale));
        }
    }
    // The bottles have moved to the hand by now, so destroying the holder takes none of them with
    // it.
    runtime().destroyNow(holder);
}

engine::Transform& BottleThrow::hand() { return parentBone ? parentBone->transform() : transform(); }

// The parent decides the copy's state: under the inactive holder it stays asleep, under the hand
// it is ready for use at once.
engine::GameObject& BottleThrow::build(const engine::Prefab& bottleTemplate, engine::Transform& parent) {
    engine::GameObject& bottle = runtime().instantiate(bottleTemplate.root(), &parent);
    // The collider rides along switched off, its hull set now, so the release only turns it on.
    auto* collider = bottle.getComponent<engine::MeshCollider>();
    if (!collider) {
        auto made = std::make_unique<engine::MeshCollider>();
        made->setEnabled(false);
        collider = made.get();
        bottle.addComponent(std::move(made));
    }
    // A mesh already set on the collider is kept. The hull may stay null when the bottle has no
    // renderer or no mesh.
    if (!collider->mesh) collider->mesh = hullOf(bottle);
    collider->convex = true;
    return bottle;
}

void BottleThrow::PickUpBottle() {
    const int usable = std::min(templatesUsed, static_cast<int>(bottleTemplates.size()));
    if (usable == 0) {
        engine::Log::error("BottleThrow on '" + gameObject().name() + "': no bottle templates");
        return;
    }
    const auto index = static_cast<size_t>(random().range(0, usable));
    const auto& bottleTemplate = bottleTemplates[index];
    if (!bottleTemplate) return;
    engine::GameObject* bottle = nullptr;
    auto* stock = index < prepared_.size() ? &prepared_[index] : nullptr;
    // An entry whose reference gives null is dropped and the next one tried. If the stock runs
    // out, or was never prepared, bottle stays null and a new copy is built below.
    while (stock && !stock->empty() && !bottle) {
        bottle = stock->back().get();
        stock->pop_back();
    }
    if (bottle) bottle->setActive(true);
    else bottle = &build(*bottleTemplate, hand());
    bottle->transform().setLocalPosition(engine::Vec3(0));
    // Links the bottle back to its thrower: when it breaks, destruction sets a trigger on this
    // animator.
    if (auto* prop = bottle->getComponent<destruction>()) prop->thowerAnimator.reset(getComponent<engine::Animator>());
    Bottleobj.reset(bottle);
}

void BottleThrow::ReleaseTheBottle() {
    engine::GameObject* bottle = Bottleobj.get();
    if (!bottle) return;
    throwBottle = true;
    engine::Transform& t = bottle->transform();
    t.setParent(nullptr, true);
    t.setLocalScale(engine::Vec3(releasedScale));
    if (parentBone) t.setRotation(parentBone->transform().rotation());
    // The colliders first: a push given to a body without one would be lost. Besides its hull a
    // bottle may carry a shot volume, which only shots meet.
    for (const auto& component : bottle->components())
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) collider->setEnabled(true);
    if (auto* body = bottle->getComponent<engine::Rigidbody>()) {
        body->useGravity = true;
        body->addForce(transform().forward() * throwForce);
        body->addTorque(engine::Vec3(0, throwTorque, 0));
    }
}

// Converts a render mesh once and reuses the result: six bottles sharing one mesh cost one
// conversion and five lookups. The cache holds the render mesh as well as the hull, so a cached
// address cannot come to mean another mesh.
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
        .method("PrepareForPlay", &BottleThrow::PrepareForPlay)
        .method("ReleaseTheBottle", &BottleThrow::ReleaseTheBottle);
}
