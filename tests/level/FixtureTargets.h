#pragma once
#include "core/Constants.h"
#include "engine/Behaviour.h"

// Stand-ins for the props, soldiers and thrown bottles of later work: they report to the level
// controller and the item list the way those are to, so scenarios can play whole levels.

// A listed prop; one tagged "NeverHit" fails the level instead of counting.
class FixtureProp : public engine::Behaviour {
public:
    Constants::ItemId itemid = Constants::ItemId::bottle;

    // The player's shot breaks it, once.
    void Crushing();
    // A thrown bottle reaching the ground.
    void Land();

protected:
    void awake() override;

private:
    bool done_ = false;
};

class FixtureSoldier : public engine::Behaviour {
public:
    bool friendly = false;

    void Death();

private:
    bool dead_ = false;
};
