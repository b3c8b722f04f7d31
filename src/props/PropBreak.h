#pragma once
#include <vector>

#include "core/Constants.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

// The steps the breakable props share.
namespace prop_break {

// Stops the object being drawn, hit or touched: its renderers and colliders off, its rigid
// body kinematic.
void shutDown(engine::GameObject& object);
// Activates every fragment and gives its rigid body, once and in the fragment's own axes, a push
// of -force along its forward axis and a spin of -spin × r1 about its forward axis and
// -spin × r2 about its right axis, r1 and r2 drawn from [-5, 5].
void scatter(const std::vector<engine::ObjectRef>& chunks, float force, float spin, engine::Random& random);
void show(const std::vector<engine::ObjectRef>& objects, bool shown);

// The break's sound: the object's audio source, if it has one, gets a pitch drawn from
// [low, high] when the prop is created, and plays when it breaks.
void tunePitch(engine::GameObject& object, float low, float high, engine::Random& random);
void playSound(engine::GameObject& object);

// The level's side of a prop: the item list row and the wave's count. Each does nothing when
// the HUD or the controller of the scene is missing.
void listItem(Constants::ItemId kind);
void unlistItem(Constants::ItemId kind);
// One destroyed target of the current wave, then the completion check.
void countTarget();
void checkLevel();

}  // namespace prop_break
