/*
 * Keeps one popup component alive across scenes and shows its panels by name. The awake() step
 * claims the shared instance, hides the panels and wires their OK buttons; ShowPopup then fills in
 * the texts and starts hideAfter routines for whatever must close by itself.
 */
#include "frontend/GenericPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

engine::Ref<GenericPopup> GenericPopup::instance;

void GenericPopup::Popup::describe(engine::FieldList<Popup>& f) {
    f.field("popupName", &Popup::popupName)
        .field("panel", &Popup::panel)
        .field("heading", &Popup::heading)
        .field("description", &Popup::description)
        .field("btn_ok", &Popup::btn_ok)
        .field("additionalObjs", &Popup::additionalObjs);
}

void GenericPopup::awake() {
    // An instance belonging to another runtime does not count, so the first popup component of a
    // new runtime takes its place.
    if (GenericPopup* registered = instance.get(); registered && &registered->runtime() == &runtime()) {
        // A second component in the same runtime removes its whole object; the registered one just
        // returns, so its buttons do not get a second listener.
        if (registered != this) runtime().destroy(gameObject());
        return;
    }
    instance.reset(this);
    scenes().dontDestroyOnLoad(gameObject());
    for (const Popup& popup : popups) {
        if (popup.panel) popup.panel->setActive(false);
        if (!popup.btn_ok) continue;
        // The listener captures its own copy of the reference and so does not depend on the list
        // element.
        engine::ObjectRef panel = popup.panel;
        popup.btn_ok->onClick.addListener([panel](const engine::Arg&) {
            if (panel) panel->setActive(false);
        });
    }
}

bool GenericPopup::ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                             bool DisablePopup) {
    const Popup* found = nullptr;
    // A popup named "null" is the empty record the search starts from, so it is never found.
    if (name != "null")
        for (const Popup& popup : popups)
            if (popup.popupName == name) {
                found = &popup;
                break;
            }
    if (!found) {
        engine::Log::error("popup " + name + " not available.");
        return false;
    }
    if (DisablePopup) startRoutine(hideAfter(found->panel, 3));
    if (found->heading) found->heading->setText(heading);
    if (found->description) found->description->setText(description);
    if (found->panel) found->panel->setActive(true);
    if (!found->additionalObjs.empty()) {
        for (const auto& object : found->additionalObjs)
            if (object) object->setActive(true);
        // The extra objects disappear after 1 second, whether or not the panel itself closes by
        // itself.
        for (const auto& object : found->additionalObjs) startRoutine(hideAfter(object, 1));
    }
    return true;
}

// Taking `object` by value lets the suspended routine keep its own reference. It is tested after
// the wait, just before use.
engine::Routine GenericPopup::hideAfter(engine::ObjectRef object, float delay) {
    co_await engine::seconds(delay);
    if (object) object->setActive(false);
}

// A path that matches nothing is ignored.
void GenericPopup::BtnOkClick(const std::string& path) {
    if (engine::Transform* t = gameObject().transform().find(path)) t->gameObject().setActive(false);
}

STEADY_REGISTER(GenericPopup) {
    r.field("popups", &GenericPopup::popups).method("BtnOkClick", &GenericPopup::BtnOkClick);
}
