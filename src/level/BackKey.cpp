#include "level/BackKey.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"

void BackKey::Dialog::describe(engine::FieldList<Dialog>& f) {
    f.field("dialog", &Dialog::dialog).field("onBack", &Dialog::onBack);
}

void BackKey::update() {
    const engine::Input* input = runtime().services().find<engine::Input>();
    if (!input) return;
    if (input->getButtonDown("Cancel")) back();
    // The pad's B is a game button in play (crouch), so it only closes what is open.
    else if (input->hasInput("Dismiss") && input->getButtonDown("Dismiss") && topDialog()) back();
}

const BackKey::Dialog* BackKey::topDialog() const {
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (it->dialog && it->dialog->activeInHierarchy()) return &*it;
    return nullptr;
}

void BackKey::back() {
    if (const Dialog* top = topDialog()) top->onBack.invoke({});
    else onBackInPlay.invoke({});
}

STEADY_REGISTER(BackKey) {
    r.field("dialogs", &BackKey::dialogs).field("onBackInPlay", &BackKey::onBackInPlay).method("back", &BackKey::back);
}
