/*
 * Polls the "Cancel" button each frame and hands a press to `back`, which raises a single event:
 * that of the topmost active dialog, or the in-play one when none is active.
 */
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
    if (input && input->getButtonDown("Cancel")) back();
}

void BackKey::back() {
    // With entries 0 and 2 active, the reverse walk stops at 2, and the return leaves entry 0 and
    // the in-play event alone.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (it->dialog && it->dialog->activeInHierarchy()) {
            it->onBack.invoke({});
            return;
        }
    onBackInPlay.invoke({});
}

STEADY_REGISTER(BackKey) {
    r.field("dialogs", &BackKey::dialogs).field("onBackInPlay", &BackKey::onBackInPlay).method("back", &BackKey::back);
}
