#pragma once
#include "engine/Event.h"
#include "engine/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it; every change raises `onValueChanged` with the new state
// (a bool). `graphic` (the check mark) is enabled while the toggle is on. In an active group at
// most one toggle is on, and unless the group allows switching off, the one that is on stays on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (nullptr for none).
    void setGroup(ToggleGroup* group);

    // The scene-data registration; a member so that it reaches the private fields.
    static void reflect(TypeBuilder<Toggle>& r);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPress() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    // Changes the state as the group says, without asking the group again.
    void setFromGroup(bool on, bool notify);
    void showGraphic() const;

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
