#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputCodes.h"

namespace engine {

class Runtime;

// A runtime's input: keyboard, mouse, game controllers and touches, and the named buttons and
// axes of the input table. The platform feeds device changes in as they arrive; once per frame,
// in the Input phase, `advance` turns them into this frame's state, which stays fixed for the
// whole frame. A press and release between two frames still shows: pressed (and held) in one
// frame, released in the next.
class Input {
public:
    explicit Input(InputBindings bindings = {});
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Installs the input as the runtime's service, advanced at the start of every frame.
    static Input& install(Runtime& runtime, InputBindings bindings);

    // Named inputs. An unknown name reads as idle, with one error line per name.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    bool hasInput(std::string_view name) const;

    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    bool getMouseButton(MouseButton button) const;
    bool getMouseButtonDown(MouseButton button) const;
    bool getMouseButtonUp(MouseButton button) const;
    Vec2 mousePosition() const { return mousePosition_; }  // pixels from the bottom left
    Vec2 mouseDelta() const { return mouseDelta_; }        // window points this frame, up positive
    Vec2 mouseScrollDelta() const { return scrollDelta_; } // notches this frame, away from the user positive

    int touchCount() const { return touchCount_; }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    std::span<const Touch> touches() const { return {touches_.data(), static_cast<size_t>(touchCount_)}; }

    int gamepadCount() const;
    // A controller is being worked this frame: a button held, or a stick or trigger past its
    // dead zone.
    bool gamepadActive() const { return padActive_; }

    // What the game asks of the pointer; the window applies it after the frame.
    CursorLockMode cursorLockMode() const { return cursorLock_; }
    void setCursorLockMode(CursorLockMode mode) { cursorLock_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    const InputBindings& bindings() const { return bindings_; }
    void setBindings(InputBindings bindings);

    // Fed by the platform between frames. Window positions are in window points from the top
    // left, touch positions in fractions of the window from the top left, as SDL reports them.
    void setWindowSize(Vec2 points, Vec2 pixels);
    void keyChanged(Key key, bool down);
    void mouseButtonChanged(MouseButton button, bool down);
    void mouseMoved(Vec2 position, Vec2 delta);
    void mouseWheel(Vec2 notches);
    void padButtonChanged(int pad, PadButton button, bool down);
    void padAxisChanged(int pad, PadAxis axis, float value);
    void padRemoved(int pad);
    void touchDown(std::int64_t finger, Vec2 position);
    void touchMoved(std::int64_t finger, Vec2 position);
    void touchUp(std::int64_t finger, Vec2 position);
    // The window lost focus or the app went to the background: whatever was held is released
    // and every touch is cancelled, so nothing stays stuck down.
    void releaseAll();
    // While blocked (a full-screen ad over the game, say) every frame shows nothing held or
    // pressed: whatever the devices do then stays with the thing in front.
    void setBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }

    // Makes the changes fed since the last call this frame's state.
    void advance(float unscaledDeltaTime);

private:
    // A button's raw state between frames and its state in the current frame.
    struct Track {
        bool down = false;
        bool pressedSince = false;
        bool held = false;
        bool wasHeld = false;
        void press(bool isDown) {
            if (isDown && !down) pressedSince = true;
            down = isDown;
        }
        // Forgets what happened since the last frame (the input is blocked).
        void drop() { down = pressedSince = false; }
        void step() {
            wasHeld = held;
            held = down || pressedSince;
            pressedSince = false;
        }
        bool pressed() const { return held && !wasHeld; }
        bool released() const { return !held && wasHeld; }
    };
    struct Pad {
        int id = -1;  // the platform's device id; -1 when the slot is free
        std::array<Track, kPadButtonCount> buttons{};
        std::array<float, kPadAxisCount> raw{};
        std::array<float, kPadAxisCount> value{};  // after dead zones
    };
    struct TouchSlot {
        bool used = false;
        std::int64_t finger = 0;
        Vec2 position{0};     // latest, in pixels
        Vec2 framePosition{0};
        TouchPhase phase = TouchPhase::Began;
        bool beganPending = false;
        bool endPending = false;
        bool cancelPending = false;
    };
    struct ActionState {
        bool held = false;
        bool wasHeld = false;
        float value = 0;
    };

    Pad* pad(int id, bool create);
    TouchSlot* findTouch(std::int64_t finger);
    Vec2 touchPixels(Vec2 fraction) const;
    void dropAll();
    void stepPads();
    void stepTouches();
    void stepActions(float dt);
    float sourceValue(const InputSource& s, float dt, bool& held) const;
    bool buttonHeld(const InputSource& s) const;
    const ActionState* action(std::string_view name) const;

    InputBindings bindings_;
    std::vector<ActionState> actions_;
    mutable std::vector<std::string> reportedUnknown_;

    std::array<Track, kKeyCount> keys_{};
    std::array<Track, kMouseButtonCount> mouseButtons_{};
    std::array<Pad, kMaxPads> pads_{};
    std::array<TouchSlot, kMaxTouches> touchSlots_{};
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool anyKeyHeld_ = false;
    bool anyKeyPressed_ = false;
    bool padActive_ = false;

    Vec2 windowPoints_{1280, 720};
    Vec2 windowPixels_{1280, 720};
    Vec2 pointerPoints_{0};
    Vec2 pendingMouseDelta_{0};
    Vec2 pendingScroll_{0};
    Vec2 mousePosition_{0};
    Vec2 mouseDelta_{0};
    Vec2 scrollDelta_{0};
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    bool blocked_ = false;

    Runtime* runtime_ = nullptr;
    int hook_ = 0;
};

}  // namespace engine
