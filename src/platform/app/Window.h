#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The game's window and its OpenGL 3.3 core context (a service of the runtime when not headless).
// The renderer, input and UI modules attach here: they draw with the context, which is current on
// the main thread for the window's whole life, and listen to the window's events. Each frame the
// app pumps the events in the Input phase, clears the drawable at the start of the Render phase
// (before any module's Render hook, as the app installs its hooks first), and swaps after the frame.
class Window {
public:
    struct Settings {
        std::string title = "Steady Aim";
        int width = 1280;  // landscape, in screen coordinates
        int height = 720;
        bool vsync = true;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };
    using EventListener = std::function<void(const SDL_Event&)>;

    // Opens the window and its context; throws std::runtime_error with the reason when it cannot.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }  // an SDL_GLContext
    // In screen coordinates (pointer positions) and in pixels (viewports); they differ on high-DPI screens.
    Size size() const { return size_; }
    Size drawableSize() const { return drawableSize_; }
    // False when the driver refused a swap interval; the app then paces frames itself.
    bool vsync() const { return vsync_; }

    Color clearColor() const { return clearColor_; }
    void setClearColor(const Color& color) { clearColor_ = color; }

    // Every event the window receives, in the order listeners were added. A listener may add or
    // remove listeners while it runs; an added one hears from the next event on.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    // The main loop's steps.
    void pumpEvents();
    void clear();
    void present();
    // Waits until the GL driver has drawn everything asked of it so far.
    void finishDrawing();

private:
    struct Listener {
        int id;
        EventListener fn;
        bool removed = false;
    };

    void dispatch(const SDL_Event& event);
    void updateSizes();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Size size_;
    Size drawableSize_;
    bool vsync_ = false;
    Color clearColor_{0.07f, 0.08f, 0.10f, 1.0f};
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    int nextListener_ = 1;
    bool dispatching_ = false;
    bool removed_ = false;
};

}  // namespace engine
