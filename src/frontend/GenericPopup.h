#pragma once
#include <string>
#include <vector>

#include "core/MessagePopups.h"
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Named message popups that any scene may ask for (the ad manager's errors among them). The
// first one created serves every scene.
class GenericPopup : public engine::Behaviour, public MessagePopups {
public:
    struct Popup {
        std::string popupName = "null";
        engine::ObjectRef panel;
        engine::Ref<engine::ui::Text> heading;
        engine::Ref<engine::ui::Text> description;
        engine::Ref<engine::ui::Button> btn_ok;
        std::vector<engine::ObjectRef> additionalObjs;

        static void describe(engine::FieldList<Popup>& f);
    };

    static engine::Ref<GenericPopup> instance;
    std::vector<Popup> popups;

    // Shows the first popup named `name` with these texts; with `DisablePopup` it closes itself
    // after 3 seconds. False, with an error line, when there is no such popup.
    bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                   bool DisablePopup) override;
    // Hides the object at `path` under this one.
    void BtnOkClick(const std::string& path);

protected:
    void awake() override;

private:
    engine::Routine hideAfter(engine::ObjectRef object, float delay);
};
