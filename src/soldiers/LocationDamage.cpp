#include "soldiers/LocationDamage.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "level/LevelsController.h"
#include "platform/physics/Rigidbody.h"
#include "soldiers/AI.h"
#include "soldiers/CharacterRagdollControll.h"

void LocationDamage::onEnable() {
    myTransform = &transform();
    headShotState = false;
    thisRigidBody.reset(getComponent<engine::Rigidbody>());
}

void LocationDamage::ApplyDamage(float, const engine::Vec3&, const engine::Vec3&, engine::GameObject*, bool, bool) {
    engine::Log::info("InsideApplyDamage");
}

void LocationDamage::Death() {
    if (LevelsController* level = LevelsController::instence.get()) level->LevelFaild("You Hit the Man Avoid firing at them");
    if (CharacterRagdollControll* ragdoll = RbControll.get()) {
        ragdoll->ragdollActive = true;
        ragdoll->ragdollState = true;
    } else {
        engine::Log::error("LocationDamage on '" + gameObject().name() + "' has no RbControll: the body cannot fall");
    }
}

STEADY_REGISTER(LocationDamage) {
    r.field("AIComponent", &LocationDamage::AIComponent)
        .field("damageMultiplier", &LocationDamage::damageMultiplier)
        .field("damageForce", &LocationDamage::damageForce)
        .field("headShot", &LocationDamage::headShot)
        .field("sloMoKillChance", &LocationDamage::sloMoKillChance)
        .field("sloMoTime", &LocationDamage::sloMoTime)
        .field("RbControll", &LocationDamage::RbControll)
        .field("AiComFalse", &LocationDamage::AiComFalse)
        .field("isHead", &LocationDamage::isHead)
        .method("Death", &LocationDamage::Death);
}
