#pragma once
#include <stdexcept>
#include <string>

#include "engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Rect.h"

namespace render_test {

// Where an element of the widget gallery lands in a window of this size: its rectangle in
// window pixels, origin top-left, y down.
inline engine::ui::Rect windowRect(engine::Runtime& runtime, const char* element, int width, int height) {
    engine::GameObject* canvasObject = runtime.find("Gallery Canvas");
    engine::GameObject* object = runtime.find(element);
    if (!canvasObject || !object) throw std::runtime_error(std::string("no ") + element + " in the gallery");
    const auto& canvas = *canvasObject->getComponent<engine::ui::Canvas>();
    const float scale = canvas.scaleFactor(width, height);
    const engine::ui::Rect r = object->getComponent<engine::ui::RectTransform>()->rectInCanvas(canvas.rect(width, height));
    return {r.x * scale, static_cast<float>(height) - r.yMax() * scale, r.width * scale, r.height * scale};
}

// The system's DejaVu pair, baked once per test program.
inline const engine::ui::FontLibrary& systemFonts() {
    static const engine::ui::FontLibrary fonts = [] {
        std::string error;
        auto loaded = engine::ui::FontLibrary::load(engine::ui::FontLibrary::systemFolder(), error);
        if (!loaded) throw std::runtime_error(error);
        return *loaded;
    }();
    return fonts;
}

}  // namespace render_test
