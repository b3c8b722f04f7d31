#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class LoadErrors;
class Runtime;
class Value;
}  // namespace engine

// The front end's settings, read from data/settings.json: the outside pages it opens, the
// application's identifier and version as the store knows them, and where the remote settings
// come from.
//   { "applicationIdentifier": "com.steadyaim.game", "applicationVersion": "1.0.0",
//     "storeDetailsPageUrl": "https://…/store/apps/details", "menuDeveloperPageUrl": "https://…",
//     "popupDeveloperPageUrl": "…", "menuPrivacyPageUrl": "…", "popupPrivacyPageUrl": "…",
//     "remoteSettings": { "webServiceUrl": "https://…", "spreadsheetId": "…", "worksheetName": "…",
//                         "password": "", "passwordEnvironment": "STEADY_SHEET_PASSWORD" } }
// Every key is required (an empty text is allowed where a value is not known: identifier and
// version then come from the build, an empty page address opens nothing). When the environment
// variable named by "passwordEnvironment" is set, its value is the password instead.
class FrontendSettings {
public:
    static constexpr std::string_view assetPath = "settings";

    std::string applicationIdentifier;
    std::string applicationVersion;
    std::string StoreDetailsPageUrl;
    std::string MenuDeveloperPageUrl;
    std::string PopupDeveloperPageUrl;
    std::string MenuPrivacyPageUrl;
    std::string PopupPrivacyPageUrl;

    struct Remote {
        std::string webServiceUrl;
        std::string spreadsheetId;
        std::string worksheetName;
        // Never logged or shown.
        std::string password;
    };
    Remote remote;

    // The details page of an application: the identifier is the value of the query key `id`.
    std::string storeDetailsPage(std::string_view identifier) const;

    // Every problem is recorded as "label: /json/pointer: problem"; nothing on any problem.
    static std::optional<FrontendSettings> fromValue(const engine::Value& data, const std::string& label,
                                                     engine::LoadErrors& errors);
    static std::optional<FrontendSettings> readFile(const std::filesystem::path& file, const std::string& label,
                                                    engine::LoadErrors& errors);

    // The settings of the runtime's data folder, read once; when they cannot be read (the error
    // is logged once) every address is empty and opens nothing.
    static const FrontendSettings& of(engine::Runtime& runtime);
    // The identifier and version the store knows, or the build's where the settings leave them empty.
    static std::string identifier(engine::Runtime& runtime);
    static std::string version(engine::Runtime& runtime);
};
