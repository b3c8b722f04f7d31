/*
 * Moves settings between the preferences and the widgets. Opening the panel reads each saved
 * value, brings the sliders' numbers into 0 to 1 and sets the widgets silently. The Set methods go
 * the other way: they store the new value, flush it and, for the sliders, refresh the percentage
 * text.
 */
#include "frontend/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// Saved values come from a file a player may have edited: out-of-range numbers are clamped.
float fraction(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.5f; }

// Flushed after each change, so a setting does not depend on the app being closed normally.
void save() { engine::Prefs::store().flush(); }

}  // namespace

void SettingsPanel::onEnable() {
    const auto& store = engine::Prefs::store();
    // A missing sensitivity reads as 0.5 and a missing volume as 1; a saved value that is not
    // finite becomes 0.5 for either.
    const float look = fraction(store.getFloat(sensitivityKey, 0.5f));
    const float level = fraction(store.getFloat(volumeKey, 1.0f));
    // Set without notifying, so that loading a value does not call the Set methods and write it
    // straight back.
    if (sensitivity) sensitivity->setValueWithoutNotify(look);
    if (volume) volume->setValueWithoutNotify(level);
    showPercent(sensitivityText, look);
    showPercent(volumeText, level);
    // The switches read unusual numbers differently: any non-zero value means sound on, but only 1
    // means inverted look.
    if (sound) sound->setIsOnWithoutNotify(store.getInt(soundKey, 1) != 0);
    if (invertLook) invertLook->setIsOnWithoutNotify(store.getInt(invertLookKey, 0) == 1);
}

void SettingsPanel::showPercent(const engine::Ref<engine::ui::Text>& text, float value) {
    // Rounded, not cut off: 0.456 shows as "46 %", where a plain cast would give 45.
    if (text) text->setText(std::to_string(static_cast<int>(std::lround(value * 100))) + " %");
}

void SettingsPanel::SetSensitivity(float value) {
    engine::Prefs::store().setFloat(sensitivityKey, fraction(value));
    save();
    // The label gets the same clamped number as the store: an input of 1.2 is saved as 1 and shown
    // as "100 %".
    showPercent(sensitivityText, fraction(value));
}

void SettingsPanel::SetVolume(float value) {
    engine::Prefs::store().setFloat(volumeKey, fraction(value));
    save();
    showPercent(volumeText, fraction(value));
}

void SettingsPanel::SetSound(bool on) {
    engine::Prefs::store().setInt(soundKey, on ? 1 : 0);
    save();
}

void SettingsPanel::SetInvertLook(bool on) {
    engine::Prefs::store().setInt(invertLookKey, on ? 1 : 0);
    save();
}

STEADY_REGISTER(SettingsPanel) {
    r.field("sensitivity", &SettingsPanel::sensitivity)
        .field("sensitivityText", &SettingsPanel::sensitivityText)
        .field("volume", &SettingsPanel::volume)
        .field("volumeText", &SettingsPanel::volumeText)
        .field("sound", &SettingsPanel::sound)
        .field("invertLook", &SettingsPanel::invertLook)
        .method("SetSensitivity", &SettingsPanel::SetSensitivity)
        .method("SetVolume", &SettingsPanel::SetVolume)
        .method("SetSound", &SettingsPanel::SetSound)
        .method("SetInvertLook", &SettingsPanel::SetInvertLook);
}
