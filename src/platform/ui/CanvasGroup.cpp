/*
 * Adds up the canvas groups that act on one object by climbing from it through its parents.
 * CanvasLayout combines groups by the same rules on its way down the tree, so a change to the
 * rules has to be made in both places.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"

namespace engine::ui {

// Tweens overshoot and scene data may be off; an alpha outside 0..1 counts as its nearest end.
float CanvasGroup::unitAlpha() const { return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // Checked only after the whole object is done, so several groups on one object all count,
        // whatever their order.
        bool stop = false;
        for (const auto& component : t->gameObject().components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // A disabled group is skipped entirely, and its ignoreParentGroups does not stop the
            // climb either.
            if (!group || !group->enabled()) continue;
            // An alpha of 0.5 under a parent's 0.5 gives 0.25, or stays 0.5 when the inner group
            // ignores its parents.
            effect.alpha *= group->unitAlpha();
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

STEADY_REGISTER(CanvasGroup) {
    r.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .method("setAlpha", &CanvasGroup::setAlpha)
        .method("setInteractable", &CanvasGroup::setInteractable);
}

}  // namespace engine::ui
