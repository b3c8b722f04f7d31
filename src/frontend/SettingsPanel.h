#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

// The menu's settings: look sensitivity, master volume, the sound switch and inverted look. The
// widgets show the saved values whenever the panel opens, and every change is saved at once
// (the keys are those the look smoother, the mixer and the camera read).
class SettingsPanel : public engine::Behaviour {
public:
    static constexpr const char* sensitivityKey = "Sensitivity";
    static constexpr const char* volumeKey = "Volume";
    static constexpr const char* soundKey = "Sound";
    static constexpr const char* invertLookKey = "InvertLook";

    engine::Ref<engine::ui::Slider> sensitivity;
    engine::Ref<engine::ui::Text> sensitivityText;
    engine::Ref<engine::ui::Slider> volume;
    engine::Ref<engine::ui::Text> volumeText;
    engine::Ref<engine::ui::Toggle> sound;
    engine::Ref<engine::ui::Toggle> invertLook;

    void SetSensitivity(float value);
    void SetVolume(float value);
    void SetSound(bool on);
    void SetInvertLook(bool on);

protected:
    void onEnable() override;

private:
    static void showPercent(const engine::Ref<engine::ui::Text>& text, float fraction);
};
