#pragma once
#include "platform/kit/ShotReceivers.h"

namespace engine {
class GameObject;
}

// What a shot of the player does to a character's body.
//
// A friendly character (its damage receiver marks it so, or it has none) fails the level and
// drops: `LocationDamage::Death`. An enemy falls to any hit, as a broken prop does, and counts
// once toward the wave through its damage receiver; a hit on its head is also a headshot,
// counted toward the level's quota before the kill is (so the last kill of a level sees it),
// with the HUD's headshot effect. Either way the body drops with the shot's push at the point
// it struck.
engine::kit::ShotOutcome shootBodyPart(engine::GameObject& part, const engine::kit::ShotHit& hit);
engine::kit::ShotOutcome shootRagdollSwitch(engine::GameObject& body, const engine::kit::ShotHit& hit);
