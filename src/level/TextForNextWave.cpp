/*
 * Reacts to a wave's content being enabled: the previous wave's object is hidden, the banner is
 * switched off and on, and the message is written into it. `PrepareForPlay` runs at load, so the
 * text already has the capacity the message needs.
 */
#include "level/TextForNextWave.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "platform/ui/Text.h"

void TextForNextWave::onEnable() {
    // A banner that holds this component turns it off and on again; that second enable is ours.
    if (restarting_) return;
    engine::Log::info("--");
    if (!isfirstwave && lastWaveobj) lastWaveobj->setActive(false);
    if (engine::ui::Text* text = waveText.get()) {
        if (engine::Transform* parent = text->transform().parent()) {
            engine::GameObject& banner = parent->gameObject();
            restarting_ = true;
            banner.setActive(false);
            banner.setActive(true);
            restarting_ = false;
        }
        // Looked up anew, since the toggle can run other components' handlers, which may remove
        // the text.
        if (waveText) waveText->text.assign(waveMessage);
    }
    // Checked because hiding the last wave or toggling the banner may have left this object
    // inactive.
    if (isActiveAndEnabled()) invoke("Animate", 1.0f);
}

void TextForNextWave::Animate() {}

void TextForNextWave::PrepareForPlay() {
    if (engine::ui::Text* text = waveText.get()) text->text.reserve(waveMessage.size());
}

STEADY_REGISTER(TextForNextWave) {
    r.field("lastWaveobj", &TextForNextWave::lastWaveobj)
        .field("waveText", &TextForNextWave::waveText)
        .field("waveMessage", &TextForNextWave::waveMessage)
        .field("isfirstwave", &TextForNextWave::isfirstwave)
        .method("Animate", &TextForNextWave::Animate)
        .method("PrepareForPlay", &TextForNextWave::PrepareForPlay);
}
