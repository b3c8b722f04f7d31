#include "frontend/TouchLayoutEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/TouchLayoutHandle.h"
#include "input/TouchHudLayout.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kUiLayer = 5;
constexpr float kFrameOutset = 10;   // canvas units the frame stands off the control
constexpr float kFrameWidth = 4;
constexpr float kCornerSize = 56;

std::string percent(float fraction) { return std::to_string(static_cast<int>(std::lround(fraction * 100))) + " %"; }

engine::GameObject& element(engine::Runtime& runtime, const char* name, engine::GameObject& parent, engine::Vec2 anchorMin,
                            engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject& object = runtime.createObject(name, &parent.transform());
    object.setLayer(kUiLayer);
    auto& rect = object.addComponent<engine::ui::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    return object;
}

engine::ui::Image& paint(engine::GameObject& object, engine::Color color, bool takesTouches) {
    auto& image = object.addComponent<engine::ui::Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

}  // namespace

void TouchLayoutEditor::Open() { gameObject().setActive(true); }

void TouchLayoutEditor::Close() {
    save();
    gameObject().setActive(false);
}

void TouchLayoutEditor::onEnable() {
    if (!preview) return;
    layout_ = TouchLayout::load(engine::Prefs::store());
    preview->apply(layout_);
    buildHandles();
    showSelection();
}

void TouchLayoutEditor::buildHandles() {
    if (!handles_.empty()) return;
    engine::Runtime& rt = runtime();
    for (std::size_t i = 0; i < preview->controls.size(); ++i) {
        engine::GameObject* control = preview->controls[i].control.get();
        if (!control) {
            handles_.push_back({});
            continue;
        }
        // Over everything the control has: the handle is its last child.
        engine::GameObject& frame = element(rt, "Edit Handle", *control, {0, 0}, {1, 1}, engine::Vec2(2 * kFrameOutset));
        paint(frame, {1, 1, 1, 0.06f}, true);
        // The frame stays plain to see however far the control itself is faded.
        frame.addComponent<engine::ui::CanvasGroup>().ignoreParentGroups = true;
        auto& body = frame.addComponent<TouchLayoutHandle>();
        body.editor = this;
        body.index = static_cast<int>(i);
        const struct {
            engine::Vec2 min, max, size;
        } edges[] = {{{0, 0}, {1, 0}, {0, kFrameWidth}}, {{0, 1}, {1, 1}, {0, kFrameWidth}},
                     {{0, 0}, {0, 1}, {kFrameWidth, 0}}, {{1, 0}, {1, 1}, {kFrameWidth, 0}}};
        Handle handle;
        for (const auto& e : edges) {
            engine::GameObject& edge = element(rt, "Edge", frame, e.min, e.max, e.size);
            paint(edge, handleColor, false);
        }
        engine::GameObject& corner = element(rt, "Resize", frame, {1, 1}, {1, 1}, engine::Vec2(kCornerSize));
        handle.frame.reset(&paint(corner, handleColor, true));
        engine::GameObject& grip = element(rt, "Grip", corner, {0, 0}, {1, 1}, engine::Vec2(-24));
        paint(grip, {0.08f, 0.09f, 0.06f, 0.9f}, false);
        // A control with no caption of its own (the stick's area) is named on its frame.
        if (!control->getComponentInChildren<engine::ui::Text>()) {
            engine::GameObject& caption = element(rt, "Caption", frame, {0, 1}, {0, 1}, {300, 44}, {0, 1});
            caption.transform().setLocalPosition({0, 0, 0});
            auto& rect = *caption.getComponent<engine::ui::RectTransform>();
            rect.anchoredPosition = {kFrameOutset + 8, -(kFrameOutset + 6)};
            auto& text = caption.addComponent<engine::ui::Text>();
            text.text = preview->controls[i].name;
            std::transform(text.text.begin(), text.text.end(), text.text.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            text.fontSize = 26;
            text.fontStyle = engine::ui::FontStyle::Bold;
            text.color = {0.94f, 0.9f, 0.8f, 0.8f};
            text.alignment = engine::ui::TextAnchor::UpperLeft;
            text.wrap = false;
            text.raycastTarget = false;
        }
        auto& resize = corner.addComponent<TouchLayoutHandle>();
        resize.editor = this;
        resize.index = static_cast<int>(i);
        resize.resize = true;
        handle.body.reset(&body);
        handles_.push_back(handle);
    }
}

void TouchLayoutEditor::select(int index) {
    if (!preview || index < 0 || index >= static_cast<int>(preview->controls.size())) return;
    selected_ = index;
    showSelection();
}

// The selected control's frame and corner in the accent colour, its name and values shown.
void TouchLayoutEditor::showSelection() {
    if (!preview || preview->controls.empty()) return;
    selected_ = std::clamp(selected_, 0, static_cast<int>(preview->controls.size()) - 1);
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        const engine::Color c = static_cast<int>(i) == selected_ ? selectedColor : handleColor;
        if (auto* corner = handles_[i].frame.get()) corner->color = c;
        if (auto* body = handles_[i].body.get())
            for (engine::Transform* child : body->gameObject().transform().children())
                if (child->gameObject().name() == "Edge")
                    if (auto* image = child->gameObject().getComponent<engine::ui::Image>()) image->color = c;
    }
    const TouchLayout::Control now = preview->current(selected_);
    std::string name = now.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (selectedName) selectedName->setText(name);
    if (opacity) opacity->setValueWithoutNotify(now.opacity);
    if (opacityText) opacityText->setText(percent(now.opacity));
    if (sizeText) sizeText->setText(percent(now.scale));
}

float TouchLayoutEditor::canvasScale() const {
    const auto* events = const_cast<TouchLayoutEditor*>(this)->runtime().services().find<engine::ui::EventSystem>();
    const auto* canvas = preview ? preview->gameObject().getComponentInParent<engine::ui::Canvas>() : nullptr;
    if (!events || !canvas) return 1;
    return canvas->scaleFactor(events->screenWidth(), events->screenHeight());
}

void TouchLayoutEditor::edit(int index, TouchLayout::Control changed) {
    const TouchLayout::Control kept = touch_layout::keepUsable(changed, preview->shape(index));
    layout_.set(kept);
    preview->apply(layout_);
    if (index == selected_) showSelection();
}

void TouchLayoutEditor::moveBy(int index, engine::Vec2 windowDelta) {
    if (!preview || index < 0 || index >= static_cast<int>(preview->controls.size())) return;
    TouchLayout::Control c = preview->current(index);
    c.position += windowDelta / canvasScale();
    edit(index, c);
}

// Scales about the control's pivot by how much farther from it the finger now is.
void TouchLayoutEditor::resizeBy(int index, engine::Vec2 from, engine::Vec2 to) {
    if (!preview || index < 0 || index >= static_cast<int>(preview->controls.size())) return;
    const engine::GameObject* control = preview->controls[static_cast<std::size_t>(index)].control.get();
    const auto* events = runtime().services().find<engine::ui::EventSystem>();
    if (!control || !events) return;
    const auto frame = engine::ui::elementFrame(*control, events->screenWidth(), events->screenHeight());
    const auto* rect = control->getComponent<engine::ui::RectTransform>();
    if (!frame || !rect) return;
    const engine::Vec2 pivot = frame->toCanvas.apply(frame->rect.min() + frame->rect.size() * rect->pivot) * canvasScale();
    const float before = glm::length(from - pivot);
    const float after = glm::length(to - pivot);
    if (!(before > 1) || !std::isfinite(after)) return;
    TouchLayout::Control c = preview->current(index);
    c.scale *= after / before;
    edit(index, c);
}

void TouchLayoutEditor::SetOpacity(float value) {
    if (!preview || !std::isfinite(value)) return;
    TouchLayout::Control c = preview->current(selected_);
    c.opacity = value;
    edit(selected_, c);
    save();
}

void TouchLayoutEditor::Reset() {
    layout_ = {};
    if (preview) preview->apply(layout_);
    showSelection();
    save();
}

void TouchLayoutEditor::save() { layout_.save(engine::Prefs::store()); }

STEADY_REGISTER(TouchLayoutEditor) {
    r.field("preview", &TouchLayoutEditor::preview)
        .field("selectedName", &TouchLayoutEditor::selectedName)
        .field("opacity", &TouchLayoutEditor::opacity)
        .field("opacityText", &TouchLayoutEditor::opacityText)
        .field("sizeText", &TouchLayoutEditor::sizeText)
        .field("handleColor", &TouchLayoutEditor::handleColor)
        .field("selectedColor", &TouchLayoutEditor::selectedColor)
        .method("Open", &TouchLayoutEditor::Open)
        .method("Close", &TouchLayoutEditor::Close)
        .method("Reset", &TouchLayoutEditor::Reset)
        .method("SetOpacity", &TouchLayoutEditor::SetOpacity);
}
