#pragma once
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

using engine::Vec2;
using engine::ui::PointerInput;
using engine::ui::Rect;

// A 1920×1080 window showing a canvas at its reference resolution, so one canvas unit is one
// window pixel; canvas points count from the lower-left corner with y up, window points from
// the top-left with y down.
struct UiFixture {
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    engine::Runtime runtime;
    engine::ui::EventSystem& events = engine::ui::EventSystem::install(runtime);
    engine::GameObject& root = runtime.createObject("HUD");
    engine::ui::Canvas& canvas = root.addComponent<engine::ui::Canvas>();

    UiFixture() { events.setScreenSize(kWidth, kHeight); }

    // An element covering `r`, in the canvas units of its parent's rectangle (from its
    // lower-left corner).
    engine::GameObject& element(std::string name, Rect r, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = runtime.createObject(std::move(name), &(parent ? *parent : root).transform());
        auto& layout = object.addComponent<engine::ui::RectTransform>();
        layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
        layout.anchoredPosition = r.min();
        layout.sizeDelta = r.size();
        return object;
    }

    // An element with a plain image and a widget on it.
    template <class Widget>
    Widget& widget(std::string name, Rect r, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = element(std::move(name), r, parent);
        object.addComponent<engine::ui::Image>();
        return object.addComponent<Widget>();
    }

    // The window pixel showing a canvas point.
    Vec2 at(float x, float y) const { return {x * scale(), static_cast<float>(events.screenHeight()) - y * scale()}; }
    float scale() const { return canvas.scaleFactor(events.screenWidth(), events.screenHeight()); }

    void send(const PointerInput& input) { events.push(input); }
    void frame() { runtime.frame(1.0f / 60); }
    // A touch that lands and lifts at a canvas point, in two frames.
    void tap(float x, float y, engine::ui::PointerId finger = 0) {
        send(PointerInput::touchDown(finger, at(x, y)));
        frame();
        send(PointerInput::touchUp(finger, at(x, y)));
        frame();
    }
};

// The system's DejaVu pair, baked once per test program.
inline const engine::ui::FontLibrary& testFonts() {
    static const engine::ui::FontLibrary fonts = [] {
        std::string error;
        auto loaded = engine::ui::FontLibrary::load(engine::ui::FontLibrary::systemFolder(), error);
        if (!loaded) throw std::runtime_error(error);
        return *loaded;
    }();
    return fonts;
}

}  // namespace ui_test
