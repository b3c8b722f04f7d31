#pragma once
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::kit {
class LookSmoother;
}

// The transparent drag-to-look area: while a drag is on it, the view may turn, and every frame
// the pointer's movement since the previous frame goes to the look smoother.
class UI_LookInput : public engine::Behaviour,
                     public engine::ui::BeginDragHandler,
                     public engine::ui::DragHandler,
                     public engine::ui::EndDragHandler {
public:
    engine::Ref<engine::kit::LookSmoother> PlayerAim;
    bool canMouseLook = false;
    std::optional<engine::ui::PointerEventData> myData;
    engine::Vec2 deltaOfPointer{0};

    void onBeginDrag(const engine::ui::PointerEventData& data) override;
    void onDrag(const engine::ui::PointerEventData& data) override;
    void onEndDrag(const engine::ui::PointerEventData& data) override;
    bool usesDragThreshold() const override { return false; }

protected:
    void awake() override;
    void update() override;

private:
    bool ignores(const engine::ui::PointerEventData& data) const;

    engine::Vec2 lastPosition_{0};
};
