/*
 * Keeps the enabled toggles in joining order and turns the others off when one turns on. Most
 * writes go through Toggle::setFromGroup, which does not call back; setAllTogglesOff uses setIsOn
 * instead, so it passes the toggle's own checks.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/Registration.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

bool ToggleGroup::anyOtherToggleOn(const Toggle& toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) {
        return t && t.get() != &toggle && t->isOn();
    });
}

Toggle* ToggleGroup::activeToggle() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Toggle::set would otherwise refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    // Handlers may enable or disable toggles of this group while it works.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const auto& t : toggles)
        if (t) t->setIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::registerToggle(Toggle& toggle) {
    // Drops references that have become empty, then adds the toggle only if it is not listed yet.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::toggledOn(Toggle& toggle, bool notify) {
    // Works on a copy because a notified handler may register or unregister toggles, which would
    // invalidate the iteration.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const auto& t : toggles)
        if (t && t.get() != &toggle) t->setFromGroup(false, notify);
}

void ToggleGroup::start() {
    Toggle* first = activeToggle();
    // With none on, `first` is null and this loop changes nothing, as every toggle is already off.
    for (const auto& t : toggles_)
        if (t && t.get() != first) t->setFromGroup(false, false);
    if (!first && !allowSwitchOff && !toggles_.empty() && toggles_.front()) toggles_.front()->setFromGroup(true, false);
}

STEADY_REGISTER(ToggleGroup) {
    r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).method("setAllTogglesOff", &ToggleGroup::setAllTogglesOff);
}

}  // namespace engine::ui
