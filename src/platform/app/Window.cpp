#include "platform/app/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/Log.h"

namespace engine {
namespace {

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

// The GL driver stays loaded for the life of the process once a context has brought it in. Drivers
// keep allocations in their own globals; unloading one when its last window closes would leave
// those unreachable (so leak checkers report them), and the next window would load it all again.
void keepGraphicsDriverLoaded() {
#if defined(__linux__)
    std::vector<std::string> loaded;
    const auto collect = [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(collect, &loaded);
    // RTLD_NOLOAD only takes a reference to libraries already in; RTLD_NODELETE pins them.
    for (const auto& library : loaded) dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

Window::Window(const Settings& settings) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("could not start the video system: ") + SDL_GetError());

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string reason = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("could not open an OpenGL 3.3 window: " + reason);
    }
    keepGraphicsDriverLoaded();
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    updateSizes();
    Log::info("OpenGL " + glText(GL_VERSION) + " on " + glText(GL_RENDERER));
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::addEventListener(EventListener listener) {
    const int id = nextListener_++;
    (dispatching_ ? added_ : listeners_).push_back({id, std::move(listener)});
    return id;
}

void Window::removeEventListener(int id) {
    std::erase_if(added_, [id](const Listener& l) { return l.id == id; });
    if (!dispatching_) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
        return;
    }
    // Marked, not erased: the listener may be the one running.
    for (auto& l : listeners_)
        if (l.id == id) {
            l.removed = true;
            removed_ = true;
        }
}

// While the mouse is captured for looking, SDL reports as its position the sum of the look
// movements, not where the hidden pointer is. Presses and moves are told where the pointer really
// is, so a click on a HUD control reaches the control (and the game knows not to shoot), and the
// input and the UI agree on it. The pointer is asked for once per pump: a round trip to the
// display server.
void Window::pumpEvents() {
    SDL_Event event;
    bool located = false;
    int x = 0, y = 0;
    while (SDL_PollEvent(&event)) {
        const bool mouse = (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) ||
                           ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                            event.button.which != SDL_TOUCH_MOUSEID);
        if (mouse && SDL_GetRelativeMouseMode()) {
            if (!located) {
                int wx = 0, wy = 0;
                SDL_GetGlobalMouseState(&x, &y);
                SDL_GetWindowPosition(window_, &wx, &wy);
                x -= wx;
                y -= wy;
                located = true;
            }
            if (event.type == SDL_MOUSEMOTION) {
                event.motion.x = x;
                event.motion.y = y;
            } else {
                event.button.x = x;
                event.button.y = y;
            }
        }
        dispatch(event);
    }
}

void Window::dispatch(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes();
    dispatching_ = true;
    for (auto& listener : listeners_)
        if (!listener.removed) listener.fn(event);
    dispatching_ = false;
    if (removed_) {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        removed_ = false;
    }
    if (!added_.empty()) {
        std::move(added_.begin(), added_.end(), std::back_inserter(listeners_));
        added_.clear();
    }
}

void Window::clear() {
    glViewport(0, 0, drawableSize_.width, drawableSize_.height);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::finishDrawing() { glFinish(); }

void Window::updateSizes() {
    SDL_GetWindowSize(window_, &size_.width, &size_.height);
    SDL_GL_GetDrawableSize(window_, &drawableSize_.width, &drawableSize_.height);
}

}  // namespace engine
