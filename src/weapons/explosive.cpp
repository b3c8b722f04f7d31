/*
 * Adds an explosion, spawned with identity rotation whatever the barrel's tilt, to the break
 * sequence run by crate::update().
 */
#include "weapons/explosive.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"

void explosive::breakExtras() {
    if (explosion) runtime().instantiate(explosion->root(), transform().position(), engine::quatIdentity());
}

STEADY_REGISTER(explosive) {
    // Pointers to inherited members have crate's type, so the field type is spelled out to let
    // them convert to explosive's.
    r.template field<float>("hitpoints", &explosive::hitpoints)
        .template field<engine::AssetRef<engine::Prefab>>("spawnobject", &explosive::spawnobject)
        .field("explosion", &explosive::explosion)
        .template field<float>("radius", &explosive::radius)
        .template field<float>("power", &explosive::power)
        .method("Damage", static_cast<void (explosive::*)(float)>(&explosive::Damage));
}
