#include "input/TouchHudLayout.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

engine::ui::RectTransform* layoutOf(const engine::ObjectRef& object) {
    return object ? object->getComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

void TouchHudLayout::Control::describe(engine::FieldList<Control>& f) {
    f.field("name", &Control::name).field("control", &Control::control).field("twin", &Control::twin).field("minSide", &Control::minSide);
}

void TouchHudLayout::awake() {
    recordStandard();
    if (loadSaved) apply(TouchLayout::load(engine::Prefs::store()));
}

void TouchHudLayout::recordStandard() {
    if (standard_.size() == controls.size()) return;
    standard_.clear();
    for (const Control& c : controls) {
        const auto* rect = layoutOf(c.control);
        standard_.push_back(rect ? rect->anchoredPosition : engine::Vec2(0));
    }
}

int TouchHudLayout::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name == name) return static_cast<int>(i);
    return -1;
}

TouchControlShape TouchHudLayout::shape(int index) const {
    const Control& c = controls.at(static_cast<std::size_t>(index));
    TouchControlShape s;
    if (const auto* rect = layoutOf(c.control)) {
        s.anchor = rect->anchorMin;
        s.pivot = rect->pivot;
        s.size = rect->sizeDelta;
    }
    s.minSide = c.minSide;
    return s;
}

TouchLayout::Control TouchHudLayout::standard(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return {controls.at(i).name, i < standard_.size() ? standard_[i] : engine::Vec2(0), 1, 1};
}

TouchLayout::Control TouchHudLayout::current(int index) const {
    const Control& c = controls.at(static_cast<std::size_t>(index));
    TouchLayout::Control now = standard(index);
    if (const auto* rect = layoutOf(c.control)) now.position = rect->anchoredPosition;
    if (c.control) {
        now.scale = c.control->transform().localScale().x;
        if (const auto* group = c.control->getComponent<engine::ui::CanvasGroup>()) now.opacity = group->alpha;
    }
    return now;
}

void TouchHudLayout::apply(const TouchLayout& layout) {
    recordStandard();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int index = static_cast<int>(i);
        const TouchLayout::Control* saved = layout.find(controls[i].name);
        TouchLayout::Control where = saved ? *saved : standard(index);
        where.name = controls[i].name;
        place(controls[i], touch_layout::keepUsable(where, shape(index)));
    }
}

void TouchHudLayout::place(const Control& control, const TouchLayout::Control& where) const {
    for (const engine::ObjectRef& object : {control.control, control.twin}) {
        if (!object) continue;
        if (auto* rect = layoutOf(object)) rect->anchoredPosition = where.position;
        object->transform().setLocalScale({where.scale, where.scale, 1});
        auto* group = object->getComponent<engine::ui::CanvasGroup>();
        if (!group) group = &object->addComponent<engine::ui::CanvasGroup>();
        group->alpha = where.opacity;
    }
}

STEADY_REGISTER(TouchHudLayout) {
    r.field("controls", &TouchHudLayout::controls).field("loadSaved", &TouchHudLayout::loadSaved);
}
