#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::ui {

class RectTransform;

// Base of the UI elements that draw something (texts and images): a colour, and whether a
// touch on the element is taken by it. The element fills its object's RectTransform.
class Graphic : public Behaviour {
public:
    Color color{};
    bool raycastTarget = true;

    // `color` with its alpha multiplied by the canvas groups above: what is drawn.
    Color effectiveColor() const;
    // Whether pointer events may hit this element now.
    bool isRaycastTarget() const;
    RectTransform* rectTransform() const;

protected:
    Graphic() = default;
};

}  // namespace engine::ui
