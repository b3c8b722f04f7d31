#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace engine::ui {

enum class DragPhase { Begin, Drag, End };

// A touch area that reports drags on it, per finger: the drag-to-look area. Handlers bound in
// scene data hear begin, drag and end (with no argument); code listeners get the event data.
// Each frame the movement is also readable: `frameDelta` is what the first finger still
// dragging moved in the latest pointer pass, and zero when it held still, lifted or none drags
// (it never repeats an old movement).
class DragArea : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    // Without the threshold a drag begins with the first movement, so no movement is lost.
    bool useDragThreshold = false;
    Event onBeginDragEvent;
    Event onDragEvent;
    Event onEndDragEvent;

    // A listener may not add or remove listeners of the area while it is being told.
    using Listener = std::function<void(DragPhase, const PointerEventData&)>;
    int addListener(Listener listener);
    void removeListener(int id);

    bool dragging() const { return dragCount() > 0; }
    int dragCount() const;
    // Window pixels, y up.
    Vec2 frameDelta() const;
    Vec2 frameDelta(PointerId pointer) const;
    // The latest event of the first finger still dragging, its delta as `frameDelta`.
    std::optional<PointerEventData> latest() const;

    void onBeginDrag(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    void onEndDrag(const PointerEventData& event) override;
    bool usesDragThreshold() const override { return useDragThreshold; }

protected:
    void onDisable() override;

private:
    struct Finger {
        bool active = false;
        std::uint64_t order = 0;  // when it began, to find the first
        std::uint64_t pass = 0;   // the pointer pass `delta` belongs to
        Vec2 delta{0};
        PointerEventData last;
    };
    static constexpr std::size_t kFingers = 10;

    template <class Self>
    static auto* find(Self& self, PointerId pointer);
    const Finger* first() const;
    std::uint64_t currentPass() const;
    void record(Finger& finger, const PointerEventData& event);
    void tell(DragPhase phase, const PointerEventData& event, const Event& bound);

    std::array<Finger, kFingers> fingers_{};
    std::uint64_t begun_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine::ui
