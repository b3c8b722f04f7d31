/*
 * State changes take one of two paths: set(), for clicks and code, consults the group and then
 * informs it, while setFromGroup() lets the group write back without being called again, which
 * prevents recursion. Group membership follows the enabled state, so a disabled toggle remembers
 * its group but is not in its list.
 */
#include "platform/ui/Toggle.h"

#include "engine/Registration.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.get();
    // Unless both are active the group has no say, and the toggle changes freely.
    if (group && !(group->isActiveAndEnabled() && isActiveAndEnabled())) group = nullptr;
    if (group && !on && !group->allowSwitchOff && !group->anyOtherToggleOn(*this)) return;
    isOn_ = on;
    showGraphic();
    // The state is stored first, so handlers of the toggles being turned off already see this one
    // on. Their events come before this toggle's own.
    if (group && on) group->toggledOn(*this, notify);
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::setFromGroup(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get(); old && isActiveAndEnabled()) old->unregisterToggle(*this);
    group_.reset(group);
    // A disabled toggle only stores the group; onEnable registers it later.
    if (!group || !isActiveAndEnabled()) return;
    group->registerToggle(*this);
    if (isOn_ && group->isActiveAndEnabled()) group->toggledOn(*this, false);
}

void Toggle::showGraphic() const {
    if (Graphic* mark = graphic.get()) mark->setEnabled(isOn_);
}

void Toggle::awake() { showGraphic(); }

void Toggle::onEnable() {
    ToggleGroup* group = group_.get();
    if (!group) return;
    group->registerToggle(*this);
    if (isOn_ && group->isActiveAndEnabled()) group->toggledOn(*this, false);
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* group = group_.get()) group->unregisterToggle(*this);
}

void Toggle::onPress() { set(!isOn_, true); }

void Toggle::reflect(TypeBuilder<Toggle>& r) {
    r.base<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group_)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("setIsOn", &Toggle::setIsOn)
        .method("setIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify);
}

STEADY_REGISTER(Toggle) { Toggle::reflect(r); }

}  // namespace engine::ui
