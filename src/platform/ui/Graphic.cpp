/*
 * Combines a graphic's own settings with its canvas groups, asked again on each call, so no result
 * is stored here.
 */
#include "platform/ui/Graphic.h"

#include "engine/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

Color Graphic::effectiveColor() const {
    Color out = color;
    out.a *= CanvasGroup::effectOn(gameObject()).alpha;
    return out;
}

// The element's own flags come first; the groups are consulted only when both pass.
bool Graphic::isRaycastTarget() const {
    return raycastTarget && isActiveAndEnabled() && CanvasGroup::effectOn(gameObject()).blocksRaycasts;
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

STEADY_REGISTER(Graphic) {
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine::ui
