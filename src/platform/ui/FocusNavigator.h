#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/input/InputCodes.h"
#include "platform/ui/CanvasLayout.h"

namespace engine {
class Input;
class Runtime;
}  // namespace engine

namespace engine::ui {

class Selectable;

// Which way a focus move goes, in screen terms.
enum class FocusMove { None, Left, Right, Up, Down };

// Gamepad and keyboard focus for menus: a runtime's service that runs in the UI phase after the
// pointers. The named inputs "Navigate Horizontal" and "Navigate Vertical" (d-pad, left stick,
// arrow keys; held, they repeat) move focus spatially between the selectables that are under an
// active FocusGroup and that a tap on their middle would reach (so a dialog's backdrop hides the
// screen beneath it), "Submit" (A, Return) presses the focused one. A focused slider takes left
// and right as steps of a tenth of its range. Focus shows only once a pad or key has been used
// and hides again when a mouse button or a finger works the screen or the mouse is moved by hand
// (more than a few pixels, and not the warp of the pointer just after its lock mode changed).
// A pad worked in play, and a scene change, keep it, so a player on the pad sees focus on each
// dialog and menu at once; while it shows the UI draws a ring round the focused widget. When
// the focused widget goes away (its dialog closed) focus returns to the one focused before it,
// if that can be reached again.
class FocusNavigator {
public:
    explicit FocusNavigator(Runtime& runtime);
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    static FocusNavigator& install(Runtime& runtime);

    // The focused widget while the focus shows, else nullptr.
    Selectable* focused() const;
    bool shown() const { return shown_ && focused_; }

    // What a pad or key press does; `process` calls these from the input, tests may call them.
    void move(FocusMove direction);
    void submit();
    // Drops the ring until the next pad or key press.
    void hide() { shown_ = false; }
    // Shows focus on `s` when it can take it (a scene's default, or a test's starting point).
    bool select(Selectable& s);

    // Reads the input and keeps focus on something reachable; the UI phase hook calls it.
    void process();

    // Held navigation repeats after this long, then at this interval (real seconds).
    float repeatDelay = 0.45f;
    float repeatInterval = 0.15f;

private:
    struct Candidate {
        Selectable* selectable;
        Vec2 center;  // window pixels, y down
        Vec2 min;     // the bounding box on screen
        Vec2 max;
    };

    bool refresh();
    void collect();
    void keepModal();
    bool reachable(const CanvasLayout::Element& element, Vec2 center) const;
    const Candidate* find(const Selectable* s) const;
    const Candidate* nextFrom(const Candidate& current, FocusMove direction) const;
    Selectable* entryPoint() const;
    void focus(Selectable* s);
    void remember(const Ref<Selectable>& s);
    FocusMove readMove(const Input& input);
    bool pointerActive(const Input& input);

    Runtime& runtime_;
    int hook_ = 0;
    CanvasLayout layout_;
    std::vector<Candidate> candidates_;
    Ref<Selectable> focused_;
    std::vector<Ref<Selectable>> history_;  // lost from sight, oldest first
    bool shown_ = false;
    bool entered_ = false;  // focus is where the screen starts it, not moved yet
    std::uint64_t pointerPresses_ = 0;
    CursorLockMode lock_ = CursorLockMode::None;
    int settleFrames_ = 0;  // left of the settling after a lock change
    float settleTime_ = 0;
    float travel_ = 0;  // the mouse's motion since focus showed
    FocusMove held_ = FocusMove::None;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
};

}  // namespace engine::ui
