#pragma once
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AsyncOperation;
}

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A loading panel: after a short wait it asks for an interstitial and loads a scene in the
// background, showing the progress as a bar and a percentage. One load per panel.
class Loading : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> loadingBar;
    engine::Ref<engine::ui::Text> LoadingCounter;

    // Shows the panel and loads the scene with that build index after `delay` seconds.
    void LoadLevel(int level, float delay);
    // The same for the scene of that name.
    void LoadLevel(const std::string& level, float delay);
    // Handlers bound in scenes load at once.
    void LoadLevel(int level) { LoadLevel(level, 0); }
    void LoadLevel(const std::string& level) { LoadLevel(level, 0); }

    // The panel has been asked for a load and has not finished it.
    bool busy() const { return requested_; }

    // The counter's text for a progress of 0..1: the percentage cut to four characters, " %".
    static void formatProgress(float progress, std::string& out);

protected:
    void onEnable() override;
    void update() override;

private:
    bool begin();
    engine::Routine loadByIndex(int level, float delay);
    engine::Routine loadByName(std::string level, float delay);
    void showInterstitial();
    void track(std::shared_ptr<engine::AsyncOperation> load, const std::string& scene);
    void giveUp(const std::string& why);

    std::shared_ptr<engine::AsyncOperation> a;
    bool requested_ = false;
};
