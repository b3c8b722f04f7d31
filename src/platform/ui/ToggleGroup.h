#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {

class Toggle;

// Makes its toggles a set of radio buttons: turning one on turns the others off. Without
// `allowSwitchOff` the toggle that is on cannot be switched off by a click or by code; only
// another toggle of the group turning on (or `setAllTogglesOff`) does that.
//
// Corrections of the states as built raise no onValueChanged: a toggle that is on and joins the
// enabled group (its object shows, or `Toggle::setGroup`) turns the others off; when the group
// starts, of several toggles on (they joined while it was off) the first stays on, and with
// none on and no switch-off the first turns on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    bool anyOtherToggleOn(const Toggle& toggle) const;
    // The first toggle of the group that is on, or nullptr.
    Toggle* activeToggle() const;
    void setAllTogglesOff();

    // Toggles join while they are enabled; Toggle::setGroup and the toggles' own lifecycle
    // call these.
    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    // `toggle` turned on: every other toggle of the group turns off.
    void toggledOn(Toggle& toggle, bool notify);

protected:
    void start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
