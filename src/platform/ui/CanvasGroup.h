#pragma once
#include "engine/Behaviour.h"

namespace engine::ui {

// Fades and locks a whole UI subtree: the object's own elements and everything under it.
// Groups nest: alphas multiply and any group that is not interactable (or does not block
// raycasts) makes the subtree so, up to and including a group that ignores its parents.
// A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on an object and its parents add up to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const GameObject& object);
    // `alpha` as it counts: clamped to 0..1, NaN as 0.
    float unitAlpha() const;

    void setAlpha(float value) { alpha = value; }
    void setInteractable(bool value) { interactable = value; }
};

}  // namespace engine::ui
