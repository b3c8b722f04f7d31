/*
 * Builds the app module that gathers the ad settings in layers and installs the SDK with them in
 * threaded mode, or refuses the start.
 */
#include "platform/ads_sdk/AdsModule.h"

#include <filesystem>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/scene_io/LoadError.h"

namespace engine::ads {

app::Module module() {
    return [](app::App& a) {
        LoadErrors errors;
        // Starting from defaults makes a missing file acceptable; a failed read leaves this empty,
        // which also skips the environment step.
        std::optional<SdkSettings> settings = SdkSettings{};
        if (std::filesystem::exists(a.gameData() / "ads_sdk.json"))
            settings = SdkSettings::fromFile(a.gameData(), "ads_sdk.json", errors);
        if (settings) settings = SdkSettings::withEnvironment(*settings, errors);
        if (!settings) {
            a.refuse(errors.texts().empty() ? "bad ad settings" : errors.texts().front());
            return;
        }
        AdsSdk::install(a.runtime(), {SdkThread::Mode::Threaded, *settings, {}});
    };
}

}  // namespace engine::ads
