#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/ui/PointerHandlers.h"

class TouchLayoutEditor;

// What the layout editor lays over each control of its preview: its body moves the control,
// its corner (`resize`) scales it; a press selects it. Made by the editor, not by scene data.
class TouchLayoutHandle : public engine::Behaviour,
                          public engine::ui::PointerDownHandler,
                          public engine::ui::BeginDragHandler,
                          public engine::ui::DragHandler,
                          public engine::ui::EndDragHandler {
public:
    engine::Ref<TouchLayoutEditor> editor;
    int index = 0;
    bool resize = false;

    void onPointerDown(const engine::ui::PointerEventData& event) override;
    void onBeginDrag(const engine::ui::PointerEventData& event) override;
    void onDrag(const engine::ui::PointerEventData& event) override;
    void onEndDrag(const engine::ui::PointerEventData& event) override;
    // The control follows the finger from its first pixel.
    bool usesDragThreshold() const override { return false; }
};
