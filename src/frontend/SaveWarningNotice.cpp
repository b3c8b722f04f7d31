#include "frontend/SaveWarningNotice.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/prefs/Prefs.h"

void SaveWarningNotice::start() { show(engine::Prefs::store().savesFailing()); }

// Checked each frame: a flag read, and the notice touched only when it changes.
void SaveWarningNotice::update() { show(engine::Prefs::store().savesFailing()); }

void SaveWarningNotice::show(bool failing) {
    if (notice && notice->activeSelf() != failing) notice->setActive(failing);
}

STEADY_REGISTER(SaveWarningNotice) { r.field("notice", &SaveWarningNotice::notice); }
