#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerInput.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace engine::ui {

// Turns the mouse and the touches into pointer events on the UI: a runtime's service that runs
// in the frame's UI phase. The window (or a test) pushes raw input as it arrives; each frame
// the queue is worked through in order, with the moves of one pointer between its presses and
// releases merged, so a handler sees one drag per pointer per frame carrying all of its
// movement.
//
// The mouse hovers whenever it is in the window; a touch enters what it lands on and leaves
// when lifted. Each finger and each mouse button is its own pointer, so one finger can hold the
// fire button while another works the joystick. Selectables take the hover and pressed states
// from the enter, exit, down and up events, and a click (`Selectable::press`) on a release over
// the widget that took the press.
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& install(Runtime& runtime);

    // The window's size in pixels, in the units the input positions come in.
    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Queued until the next UI phase.
    void push(const PointerInput& input);
    // Works through the queue; the UI phase hook calls it.
    void process();

    // How far (window pixels) a pointer moves from its press before a drag that uses the
    // threshold begins.
    float dragThreshold = 10;

    // The topmost raycast target at a window point (origin top-left), e.g. so the game does not
    // shoot when a click lands on a button; nullptr over the open game view.
    GameObject* elementAt(Vec2 windowPoint);
    // Whether this pointer is down at the moment.
    bool isPressed(PointerId pointer) const;
    // One more each time `process` runs: what a frame's pointer events are counted by.
    std::uint64_t passCount() const { return passes_; }
    // How many presses and releases (mouse buttons, fingers) and finger moves have been worked
    // through so far: a change means someone used the mouse's buttons or the touch screen.
    // Mouse moves are not counted, since the game warps the pointer itself; `mouseTravel` has them.
    std::uint64_t pressCount() const { return presses_; }
    // How far (window pixels) the mouse moved in the last pass, its moves added up; the move that
    // brings it into the window is not counted.
    float mouseTravel() const { return mouseTravel_; }

private:
    struct Pointer {
        PointerId id = 0;
        bool touch = false;
        bool inUse = false;
        Vec2 position{0};  // window pixels, y down
        Vec2 reported{0};  // the position handlers were last told
        bool pressed = false;
        PointerButton button = PointerButton::Left;
        Vec2 pressPosition{0};
        bool dragging = false;
        bool eligibleForClick = false;
        bool useThreshold = true;
        Ref<GameObject> pressTarget;
        Ref<GameObject> dragTarget;
        std::vector<Ref<GameObject>> hovered;  // the element under the pointer, then its parents
    };

    void apply(const PointerInput& input);
    void flush(Pointer& p);
    void flushMouse();
    void press(Pointer& p, PointerButton button);
    void release(Pointer& p, bool cancelled);
    void drag(Pointer& p);
    void updateHover(Pointer& p, GameObject* leaf);
    void lift(Pointer& p, bool cancelled);
    bool hovers(const Pointer& p) const;

    Pointer& mouse(PointerButton button) { return pointers_[static_cast<std::size_t>(button)]; }
    Pointer* findTouch(PointerId finger);
    Pointer& claimTouch(PointerId finger);
    PointerEventData eventData(const Pointer& p) const;
    GameObject* hitAt(Vec2 windowPoint);
    void changed() { layoutValid_ = false; }

    template <class Handler, class Call>
    bool deliver(GameObject& object, const Call& call);
    template <class Handler>
    static GameObject* handlerObject(GameObject* from);

    Runtime& runtime_;
    int hook_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t passes_ = 0;
    std::uint64_t presses_ = 0;
    float mouseTravel_ = 0;
    bool mousePresent_ = false;
    std::vector<PointerInput> queue_;
    std::vector<PointerInput> working_;
    std::vector<Pointer> pointers_;  // the three mouse buttons, then touch slots
    std::vector<GameObject*> chain_;
    CanvasLayout layout_;
    bool layoutValid_ = false;
};

}  // namespace engine::ui
