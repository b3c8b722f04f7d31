#include "frontend/TouchLayoutHandle.h"

#include "engine/Registration.h"
#include "frontend/TouchLayoutEditor.h"

void TouchLayoutHandle::onPointerDown(const engine::ui::PointerEventData&) {
    if (editor) editor->select(index);
}

void TouchLayoutHandle::onBeginDrag(const engine::ui::PointerEventData&) {}

void TouchLayoutHandle::onDrag(const engine::ui::PointerEventData& event) {
    if (!editor) return;
    if (resize) editor->resizeBy(index, event.position - event.delta, event.position);
    else editor->moveBy(index, event.delta);
}

void TouchLayoutHandle::onEndDrag(const engine::ui::PointerEventData&) {
    if (editor) editor->save();
}

STEADY_REGISTER(TouchLayoutHandle) {
    r.field("index", &TouchLayoutHandle::index).field("resize", &TouchLayoutHandle::resize);
}
