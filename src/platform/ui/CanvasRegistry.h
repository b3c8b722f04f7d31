#pragma once
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;

// The canvases of one runtime that are active and enabled, in the order they were enabled; they
// add and remove themselves, so the UI never searches the scenes.
class CanvasRegistry {
public:
    // The runtime's registry, created on first use.
    static CanvasRegistry& of(Runtime& runtime);

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void add(Canvas& canvas);
    void remove(Canvas& canvas);

private:
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
