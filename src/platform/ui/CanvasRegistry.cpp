/*
 * Holds one list of canvases per runtime as plain pointers it does not own, so a canvas has to
 * remove itself before it is destroyed.
 */
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine::ui {

CanvasRegistry& CanvasRegistry::of(Runtime& runtime) {
    if (auto* found = runtime.services().find<CanvasRegistry>()) return *found;
    return runtime.services().emplace<CanvasRegistry>();
}

void CanvasRegistry::add(Canvas& canvas) {
    // A canvas already listed keeps its place, which decides ties in sorting order.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasRegistry::remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

}  // namespace engine::ui
