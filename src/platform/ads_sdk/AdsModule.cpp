#include "platform/ads_sdk/AdsModule.h"

#include <SDL.h>

#include <filesystem>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/TestAdOverlay.h"
#include "platform/app/Window.h"
#include "platform/scene_io/LoadError.h"

namespace engine::ads {

app::Module module() {
    return [](app::App& a) {
        LoadErrors errors;
        std::optional<SdkSettings> settings = SdkSettings{};
        if (std::filesystem::exists(a.gameData() / "ads_sdk.json"))
            settings = SdkSettings::fromFile(a.gameData(), "ads_sdk.json", errors);
        if (settings) settings = SdkSettings::withEnvironment(*settings, errors);
        if (!settings) {
            a.refuse(errors.texts().empty() ? "bad ad settings" : errors.texts().front());
            return;
        }
        // In a window the test ads are drawn over the game and wait for the player's close.
        const bool windowed = a.window() != nullptr;
        AdsSdk& sdk = AdsSdk::install(a.runtime(), {SdkThread::Mode::Threaded, *settings, {}, windowed});
        if (!windowed) return;
        TestAdOverlay& overlay = TestAdOverlay::install(a.runtime(), sdk);
        a.window()->addEventListener([&overlay](const SDL_Event& e) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                overlay.back();
        });
    };
}

}  // namespace engine::ads
