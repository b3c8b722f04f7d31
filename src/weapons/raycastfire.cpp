/*
 * Turns a shot or melee blow into rays and their effects. fire repeats firebullet for each
 * projectile; firebullet and fireMelee only choose the numbers, and both go through cast, which
 * picks a random direction, looks for a hit, pushes, damages and then hands the hit to
 * leaveImpact. That picks an effect by tag, and place sets it on the surface.
 */
#include "weapons/raycastfire.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/PoseMath.h"

void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

void raycastfire::firebullet() { cast({inaccuracy, range, force, damage, false}); }

void raycastfire::fireMelee() { cast({meleeSpread, meleeRange, meleeForce, meleeDamage, true}); }

void raycastfire::cast(const Ray& ray) {
    const engine::Transform& t = transform();
    const float a = random().range(-ray.spread, ray.spread);
    const float b = random().range(-ray.spread, ray.spread);
    // Two independent offsets spread the ray over a square: with both at 0.1 the direction tilts
    // about 8 degrees. Normalizing afterwards keeps range and push the same whatever the spread.
    engine::Vec3 direction = t.forward() + t.up() * a + t.right() * b;
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : engine::Vec3(0);

    const auto hit = engine::PhysicsWorld::of(runtime()).raycast(t.position(), direction, ray.length,
                                                                 static_cast<engine::LayerMask>(mask));
    if (!hit) return;
    if (engine::Rigidbody* body = hit->rigidbody.get()) body->addForceAtPosition(direction * ray.push, hit->point);
    if (engine::GameObject* struck = hit->gameObject())
        struck->sendMessageUpwards("Damage", ray.damage, engine::SendMode::DontRequireReceiver);
    leaveImpact(*hit, ray.melee);
}

void raycastfire::leaveImpact(const engine::RaycastHit& hit, bool melee) {
    engine::GameObject* struck = hit.gameObject();
    if (!struck) return;  // the "Damage" answer may have removed it
    const std::string& tag = struck->tag();
    // Flesh is tested before melee, so a blow on flesh bleeds like a bullet wound; blood is also
    // the one effect not attached to what was struck.
    if (tag == "flesh") return place(impactblood, hit, false);
    if (melee) return place(impactmelee, hit, true);
    struct Row {
        const char* tag;
        const Template* effect;
    };
    const Row rows[] = {{"Untagged", &impactnormal}, {"concrete", &impactconcrete}, {"nodecal", &impactnodecal},
                        {"metal", &impactmetal},     {"wood", &impactwood},         {"water", &impactwater},
                        {"glass", &impactglass}};
    // A tag that matches no row leaves no effect, though the target has still been pushed and
    // damaged.
    for (const Row& row : rows)
        if (tag == row.tag) return place(*row.effect, hit, true);
}

void raycastfire::place(const Template& effect, const engine::RaycastHit& hit, bool attached) {
    if (!effect) return;
    const engine::Quat onSurface = pose_math::fromToRotation({0, 1, 0}, hit.normal);
    const float turn = static_cast<float>(random().range(-90, 90));
    // The random turn is on the right of the product, so it spins the effect about its own up axis
    // before that axis is laid along the surface normal; repeated hits look different without
    // tilting off the surface.
    const engine::Quat rotation = onSurface * pose_math::angleAxis(turn, {0, 1, 0});
    engine::GameObject& copy = runtime().instantiate(effect->root(), hit.point, rotation);
    if (!attached) return;
    // Parenting makes the mark follow a moving target.
    if (engine::Transform* struck = hit.transform()) copy.transform().setParent(struck, true);
}

STEADY_REGISTER(raycastfire) {
    r.field("force", &raycastfire::force)
        .field("damage", &raycastfire::damage)
        .field("range", &raycastfire::range)
        .field("mask", &raycastfire::mask)
        .field("projectilecount", &raycastfire::projectilecount)
        .field("inaccuracy", &raycastfire::inaccuracy)
        .field("impactnormal", &raycastfire::impactnormal)
        .field("impactconcrete", &raycastfire::impactconcrete)
        .field("impactwood", &raycastfire::impactwood)
        .field("impactblood", &raycastfire::impactblood)
        .field("impactwater", &raycastfire::impactwater)
        .field("impactmetal", &raycastfire::impactmetal)
        .field("impactglass", &raycastfire::impactglass)
        .field("impactmelee", &raycastfire::impactmelee)
        .field("impactnodecal", &raycastfire::impactnodecal)
        .method("fire", &raycastfire::fire)
        .method("firebullet", &raycastfire::firebullet)
        .method("fireMelee", &raycastfire::fireMelee);
}
