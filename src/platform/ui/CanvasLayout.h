#pragma once
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/ElementGeometry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class CanvasRegistry;
class Graphic;
class Selectable;

// One frame's picture of the UI: every active element under the root canvases in drawing order
// (canvases by ascending sorting order, equal orders as they were enabled; inside a canvas a
// parent before its children, later siblings after earlier ones), each with its frame and
// what its canvas groups make of it. Rebuilt whenever it may be stale; its storage is reused.
class CanvasLayout {
public:
    struct CanvasEntry {
        const Canvas* canvas = nullptr;
        float scale = 1;  // window pixels per canvas unit
    };
    struct Element {
        GameObject* object = nullptr;
        ElementFrame frame;
        int canvas = 0;  // index into canvases()
        float alpha = 1;
        bool interactable = true;
        // A pointer stops here: an enabled graphic that is a raycast target, or, on an object
        // with no graphic, an enabled pointer handler; and no canvas group lets rays through.
        bool raycastTarget = false;
        // The enabled graphics and selectables on the object: the first of each, and how many.
        const Graphic* graphic = nullptr;
        ComponentKind graphicKind;
        int graphics = 0;
        const Selectable* selectable = nullptr;
        int selectables = 0;
    };

    void build(const CanvasRegistry& registry, int screenWidth, int screenHeight);

    std::span<const CanvasEntry> canvases() const { return canvases_; }
    std::span<const Element> elements() const { return elements_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // The topmost raycast target under a window point (origin top-left, y down), or nullptr.
    GameObject* hit(Vec2 windowPoint) const;

    ComponentKinds& kinds() { return kinds_; }

private:
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void walk(GameObject& object, const ElementFrame& parent, const Effect& above, int canvas, bool isRoot);

    ComponentKinds kinds_;
    std::vector<std::pair<int, int>> order_;  // sorting order, registry index
    std::vector<CanvasEntry> canvases_;
    std::vector<Element> elements_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine::ui
