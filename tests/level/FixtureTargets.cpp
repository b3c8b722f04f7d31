/*
 * Lets props and soldiers report their end to the LevelsController, and props to the HUD's item
 * list, without real damage or physics. A prop enters itself in the list on awake, and Crushing or
 * Land reports it later. The registrations at the end expose fields and methods by name.
 */
#include "level/FixtureTargets.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "level/LevelsController.h"
#include "level/UIController.h"

void FixtureProp::awake() {
    if (!gameObject().compareTag("NeverHit"))
        if (UIController* hud = UIController::instence.get()) hud->InitialiseItem(itemid);
}

void FixtureProp::Crushing() {
    LevelsController* controller = LevelsController::instence.get();
    // Crushing and Land share done_, so a bottle shot in flight can't also count as fallen.
    // Without a controller the call returns before done_ is set.
    if (done_ || !controller) return;
    done_ = true;
    gameObject().setActive(false);
    if (gameObject().compareTag("NeverHit")) return controller->LevelFaild("You hit the " + gameObject().name());
    if (UIController* hud = UIController::instence.get()) hud->ItemDestroyed(itemid);
    --controller->wavesEnemy;
    controller->checkIsLevelComplete();
}

void FixtureProp::Land() {
    LevelsController* controller = LevelsController::instence.get();
    if (done_ || !controller) return;
    done_ = true;
    gameObject().setActive(false);
    if (--controller->throwerBottles <= 0) controller->LevelFaild("Bottle Fell on the Ground");
}

void FixtureSoldier::Death() {
    if (dead_ || !LevelsController::instence) return;
    dead_ = true;
    gameObject().setActive(false);
    LevelsController::instence->soldierKilled(friendly);
}

STEADY_REGISTER(FixtureProp) {
    r.field("itemid", &FixtureProp::itemid).method("Crushing", &FixtureProp::Crushing).method("Land", &FixtureProp::Land);
}

STEADY_REGISTER(FixtureSoldier) { r.field("friendly", &FixtureSoldier::friendly).method("Death", &FixtureSoldier::Death); }
