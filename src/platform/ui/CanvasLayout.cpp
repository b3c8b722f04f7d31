/*
 * Flattens the active UI tree into a list in drawing order and finds pointer targets by reading
 * that list backwards. build sorts the root canvases and walks each one; walk sorts an object's
 * components by kind, merges its canvas groups with the effect passed down, stores one element and
 * then visits the children. hit relies on the frames, scales and screen height of the last build,
 * so it answers for the tree as it was then.
 */
#include "platform/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

void CanvasLayout::build(const CanvasRegistry& registry, int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    // Clearing keeps the vectors' capacity, so a rebuild of similar size need not allocate.
    canvases_.clear();
    elements_.clear();
    order_.clear();
    const auto& all = registry.canvases();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->isRoot()) order_.emplace_back(all[i]->sortingOrder, static_cast<int>(i));
    // Pairs compare by sorting order first and registry index second, so equal orders keep the
    // order of enabling: (0, 2), (-1, 1), (0, 0) becomes (-1, 1), (0, 0), (0, 2).
    std::sort(order_.begin(), order_.end());
    for (const auto& [sorting, index] : order_) {
        Canvas& canvas = *all[static_cast<std::size_t>(index)];
        const int slot = static_cast<int>(canvases_.size());
        canvases_.push_back({&canvas, canvas.scaleFactor(screenWidth, screenHeight)});
        // The root's frame comes from the screen, and the final true below makes walk take it as
        // it is instead of laying it out in a parent.
        const ElementFrame root{canvas.rect(screenWidth, screenHeight), {}, &canvas};
        walk(canvas.gameObject(), root, Effect{}, slot, true);
    }
}

void CanvasLayout::walk(GameObject& object, const ElementFrame& parent, const Effect& above, int canvas, bool isRoot) {
    // Returning here drops the whole subtree, so checking the object's own flag is enough at each
    // level.
    if (!object.activeSelf()) return;
    const RectTransform* layout = nullptr;
    Effect own;
    bool grouped = false, ignoresParents = false;
    bool graphicTarget = false, handler = false;
    Element e;
    for (const auto& component : object.components()) {
        const Behaviour& b = *component;
        const ComponentKind kind = kinds_.of(b);
        // Layout is read before the enabled check further down, so a disabled RectTransform still
        // places its object. The first one wins.
        if (kind.rectTransform) {
            if (!layout) layout = static_cast<const RectTransform*>(&b);
        } else if (kind.canvasGroup) {
            const auto& group = static_cast<const CanvasGroup&>(b);
            if (!group.enabled()) continue;
            grouped = true;
            own.alpha *= group.unitAlpha();
            own.interactable = own.interactable && group.interactable;
            own.blocksRaycasts = own.blocksRaycasts && group.blocksRaycasts;
            ignoresParents = ignoresParents || group.ignoreParentGroups;
        } else if (!b.isActiveAndEnabled()) {
            continue;
        } else if (kind.graphic) {
            const auto& graphic = static_cast<const Graphic&>(b);
            // Only the first graphic is kept for drawing order, but each enabled one is counted.
            if (e.graphics++ == 0) {
                e.graphic = &graphic;
                e.graphicKind = kind;
            }
            graphicTarget = graphicTarget || graphic.raycastTarget;
        } else if (kind.pointerHandler) {
            handler = true;
            // Selectables are looked for only among pointer handlers that are not graphics,
            // because the branches exclude one another.
            if (kind.selectable && e.selectables++ == 0) e.selectable = static_cast<const Selectable*>(&b);
        }
    }
    Effect effect = above;
    // Own groups multiply into the inherited effect, 0.8 above and 0.5 here giving 0.4, unless one
    // of them ignores its parents; then the inherited part is dropped for this object and its
    // children.
    if (grouped) {
        effect = ignoresParents ? own
                                : Effect{above.alpha * own.alpha, above.interactable && own.interactable,
                                         above.blocksRaycasts && own.blocksRaycasts};
    }

    e.object = &object;
    e.frame = isRoot ? parent : childFrame(parent, object, layout);
    e.canvas = canvas;
    e.alpha = effect.alpha;
    e.interactable = effect.interactable;
    // Once there is a graphic, the graphics alone decide: a handler beside graphics that are not
    // raycast targets receives no hit on this object.
    e.raycastTarget = effect.blocksRaycasts && (e.graphics > 0 ? graphicTarget : handler);
    elements_.push_back(e);
    const ElementFrame frame = e.frame;  // elements_ may grow below
    for (Transform* child : object.transform().children()) walk(child->gameObject(), frame, effect, canvas, false);
}

GameObject* CanvasLayout::hit(Vec2 windowPoint) const {
    // Later elements are drawn on top, so the first match from the back is the topmost.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->raycastTarget) continue;
        const float scale = canvases_[static_cast<std::size_t>(it->canvas)].scale;
        // The same flip and scaling as Canvas::screenToCanvas, but with the values stored by
        // build.
        Vec2 p{windowPoint.x / scale, (static_cast<float>(height_) - windowPoint.y) / scale};
        const Affine2& map = it->frame.toCanvas;
        if (!map.isIdentity()) {
            const auto inverse = map.inverse();
            // A map without an inverse leaves no way back to the element's own space, so the
            // element cannot be hit.
            if (!inverse) continue;
            p = inverse->apply(p);
        }
        if (it->frame.rect.contains(p)) return it->object;
    }
    return nullptr;
}

}  // namespace engine::ui
