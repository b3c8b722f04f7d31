/*
 * Checks settings data, turns it into a FrontendSettings and hands the result out per runtime.
 * fromValue does the checking for both routes: the asset loader, which reaches it through
 * readFile, and the data check, which keeps nothing but the errors. of() asks the runtime's asset
 * loaders for the settings and caches the answer in the runtime's services, so
 * installSettingsAsset must have run for that runtime before real values can appear. identifier()
 * and version() build on of() and fall back to the application where a text is empty.
 */
#include "frontend/FrontendSettings.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeindex>

#include "engine/Log.h"
#include "engine/LoadContext.h"
#include "engine/Runtime.h"
#include "engine/Value.h"
#include "platform/app/Application.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/DataKinds.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"

namespace {

struct TextField {
    std::string_view key;
    std::string FrontendSettings::*member;
};
// This one table drives both the reading and the unknown-key check in fromValue, so a new text
// setting needs one row here to be accepted and required.
constexpr TextField topFields[] = {
    {"applicationIdentifier", &FrontendSettings::applicationIdentifier},
    {"applicationVersion", &FrontendSettings::applicationVersion},
    {"storeDetailsPageUrl", &FrontendSettings::StoreDetailsPageUrl},
    {"menuDeveloperPageUrl", &FrontendSettings::MenuDeveloperPageUrl},
    {"popupDeveloperPageUrl", &FrontendSettings::PopupDeveloperPageUrl},
    {"menuPrivacyPageUrl", &FrontendSettings::MenuPrivacyPageUrl},
    {"popupPrivacyPageUrl", &FrontendSettings::PopupPrivacyPageUrl},
};
// The subset of topFields whose texts must also pass the address check; a new page setting has to
// be listed in both.
constexpr std::string_view pageKeys[] = {"storeDetailsPageUrl", "menuDeveloperPageUrl", "popupDeveloperPageUrl",
                                         "menuPrivacyPageUrl", "popupPrivacyPageUrl"};

struct RemoteField {
    std::string_view key;
    std::string FrontendSettings::Remote::*member;
};
// Plays the same double part for the members of "remoteSettings". "passwordEnvironment" is missing
// from it because that key is optional and has no member to land in.
constexpr RemoteField remoteFields[] = {
    {"webServiceUrl", &FrontendSettings::Remote::webServiceUrl},
    {"spreadsheetId", &FrontendSettings::Remote::spreadsheetId},
    {"worksheetName", &FrontendSettings::Remote::worksheetName},
    {"password", &FrontendSettings::Remote::password},
};

// Reads the texts of one object: each key required, no other key allowed.
class TextReader {
public:
    // Keeps references to both arguments, so the label and the error list must outlive the reader.
    TextReader(const std::string& label, engine::LoadErrors& errors) : label_(label), errors_(errors) {}
    // Turns false at the first problem and stays so; reading goes on regardless, which lets one
    // pass collect the problems of the whole object.
    bool ok = true;

    void problem(const std::string& pointer, std::string message) {
        errors_.add({label_, pointer, std::move(message)});
        ok = false;
    }

    // Must succeed before unknownKeys is called on the same value, because asObject() there throws
    // on any other kind.
    bool object(const engine::Value& v, const std::string& at, std::string_view what) {
        if (v.isObject()) return true;
        problem(at, "expected " + std::string(what) + ", got " + std::string(v.kindName()));
        return false;
    }

    void unknownKeys(const engine::Value& v, const std::string& at, std::function<bool(std::string_view)> known) {
        for (const auto& [key, value] : v.asObject())
            if (!known(key)) problem(at + "/" + key, "unknown field");
    }

    // Leaves `out` as it was on a problem. The pointer is built from `at` and the key:
    // "/remoteSettings" and "password" give "/remoteSettings/password", while an empty `at` gives
    // "/applicationVersion".
    void text(const engine::Value& v, const std::string& at, std::string_view key, std::string& out) {
        const engine::Value* member = v.find(key);
        const std::string where = at + "/" + std::string(key);
        if (!member) return problem(where, "missing");
        if (!member->isString()) return problem(where, "expected a text, got " + std::string(member->kindName()));
        out = member->asString();
    }

private:
    const std::string& label_;
    engine::LoadErrors& errors_;
};

// A page must be openable as written: a checked address is all the browser ever gets.
void checkPage(TextReader& r, const std::string& value, std::string_view key) {
    if (!value.empty() && !engine::Application::isOpenableURL(value))
        r.problem("/" + std::string(key), "\"" + value + "\" is not an http or https address");
}

// Logs errors of the lazily read settings, which no scene loader reports.
class LoggingContext : public engine::LoadContext {
public:
    // Passes itself on when one asset asks for another, so errors from nested loads reach the log
    // too.
    explicit LoggingContext(engine::AssetLoaders& loaders) : loaders_(loaders) {}
    bool error(std::string message) override {
        engine::Log::error(message);
        return false;
    }
    void pushPath(std::string_view) override {}
    void popPath() override {}
    void deferReference(std::string, std::function<std::string(engine::GameObject&)>) override {}
    std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) override {
        return loaders_.load(kind, path, *this);
    }

private:
    engine::AssetLoaders& loaders_;
};

// Lives in the runtime's services, which gives each runtime its own settings. A null pointer means
// that no read has been tried yet.
struct SettingsCache {
    std::shared_ptr<const FrontendSettings> settings;
};

}  // namespace

// An empty base address gives an empty result rather than a bare query. Otherwise the identifier
// is appended as it is: "com.example.app" adds "?id=com.example.app".
std::string FrontendSettings::storeDetailsPage(std::string_view identifier) const {
    if (StoreDetailsPageUrl.empty()) return {};
    std::string url = StoreDetailsPageUrl;
    url += "?id=";
    url += identifier;
    return url;
}

// Collects problems first and decides at the end. With "applicationVersion" absent and the number
// 5 as "menuPrivacyPageUrl", the errors are "/applicationVersion: missing" and
// "/menuPrivacyPageUrl: expected a text, got integer", and the result is nullopt even though the
// other texts were read.
std::optional<FrontendSettings> FrontendSettings::fromValue(const engine::Value& data, const std::string& label,
                                                            engine::LoadErrors& errors) {
    TextReader r(label, errors);
    // Nothing below can work on a value that is not an object, so this is the one problem that
    // ends the check early.
    if (!r.object(data, "", "an object of settings")) return std::nullopt;
    FrontendSettings s;
    r.unknownKeys(data, "", [](std::string_view key) {
        if (key == "remoteSettings") return true;
        for (const TextField& f : topFields)
            if (f.key == key) return true;
        return false;
    });
    for (const TextField& f : topFields) r.text(data, "", f.key, s.*f.member);
    // Absent or non-text pages are skipped here because text() has already reported them; checking
    // again would record the same key twice.
    for (std::string_view key : pageKeys)
        if (const engine::Value* v = data.find(key); v && v->isString()) checkPage(r, v->asString(), key);

    const engine::Value* remote = data.find("remoteSettings");
    // An absent object yields a single error instead of one for each key inside it.
    if (!remote) {
        r.problem("/remoteSettings", "missing");
    } else if (r.object(*remote, "/remoteSettings", "an object")) {
        r.unknownKeys(*remote, "/remoteSettings", [](std::string_view key) {
            if (key == "passwordEnvironment") return true;
            for (const RemoteField& f : remoteFields)
                if (f.key == key) return true;
            return false;
        });
        for (const RemoteField& f : remoteFields) r.text(*remote, "/remoteSettings", f.key, s.remote.*f.member);
        // The text is still empty if reading it failed, so the empty test also prevents a second
        // error for the same key.
        if (!s.remote.webServiceUrl.empty() && !engine::Application::isOpenableURL(s.remote.webServiceUrl))
            r.problem("/remoteSettings/webServiceUrl", "\"" + s.remote.webServiceUrl + "\" is not an http or https address");
        std::string variable;
        // Looked up first because text() would report an absent key as missing; when the key is
        // there, it must still hold a text.
        if (remote->find("passwordEnvironment")) r.text(*remote, "/remoteSettings", "passwordEnvironment", variable);
        // This comes after the remote texts are read, so the environment replaces the password
        // from the file. getenv returns null for an unset variable, and then the file's password
        // stands.
        if (!variable.empty())
            if (const char* fromEnvironment = std::getenv(variable.c_str())) s.remote.password = fromEnvironment;
    }
    if (!r.ok) return std::nullopt;
    return s;
}

std::optional<FrontendSettings> FrontendSettings::readFile(const std::filesystem::path& file, const std::string& label,
                                                           engine::LoadErrors& errors) {
    const auto data = engine::readJsonFile(file, label, errors);
    if (!data) return std::nullopt;
    return fromValue(*data, label, errors);
}

// The returned reference points into the cache or at the static empty settings, so callers need no
// null check.
const FrontendSettings& FrontendSettings::of(engine::Runtime& runtime) {
    static const FrontendSettings none;
    engine::Services& services = runtime.services();
    SettingsCache& cache = services.find<SettingsCache>() ? services.get<SettingsCache>() : services.emplace<SettingsCache>();
    if (cache.settings) return *cache.settings;
    auto* loaders = services.find<engine::AssetLoaders>();
    // Nothing is cached on this path, so a call made before the loader is installed does not stop
    // a later one from reading the file.
    if (!loaders || !loaders->has(typeid(FrontendSettings))) return none;
    LoggingContext ctx(*loaders);
    cache.settings = loaders->load<FrontendSettings>(assetPath, ctx);
    // A failed read is not retried: its error was logged once.
    if (!cache.settings) cache.settings = std::make_shared<const FrontendSettings>();
    return *cache.settings;
}

// Tries the settings first, then the runtime's Application service, then the built-in default for
// a runtime that has no such service.
std::string FrontendSettings::identifier(engine::Runtime& runtime) {
    const FrontendSettings& s = of(runtime);
    if (!s.applicationIdentifier.empty()) return s.applicationIdentifier;
    auto* app = runtime.services().find<engine::Application>();
    return app ? app->identifier() : std::string(engine::Application::defaultIdentifier);
}

std::string FrontendSettings::version(engine::Runtime& runtime) {
    const FrontendSettings& s = of(runtime);
    if (!s.applicationVersion.empty()) return s.applicationVersion;
    auto* app = runtime.services().find<engine::Application>();
    return app ? app->version() : std::string(engine::Application::buildVersion());
}

namespace {

// Also an asset, so a scene that names "settings" has the file checked with it.
void installSettingsAsset(engine::Runtime& runtime, const std::filesystem::path& dataDir) {
    engine::Services& services = runtime.services();
    engine::AssetLoaders& loaders =
        services.find<engine::AssetLoaders>() ? services.get<engine::AssetLoaders>() : services.emplace<engine::AssetLoaders>();
    // The loader runs after this function has returned, so it captures its own copy of dataDir.
    loaders.add<FrontendSettings>("settings", [dataDir](const std::string& path, engine::LoadContext& ctx)
                                                  -> std::shared_ptr<const FrontendSettings> {
        // There is a single settings file, so any other asset path is an error and the file is not
        // opened.
        if (path != FrontendSettings::assetPath) {
            ctx.error("the settings are \"" + std::string(FrontendSettings::assetPath) + "\", not \"" + path + "\"");
            return nullptr;
        }
        const engine::DataFolder folder(dataDir);
        const std::filesystem::path file = dataDir / "settings.json";
        engine::LoadErrors errors;
        auto settings = FrontendSettings::readFile(file, folder.label(file), errors);
        // Errors are gathered locally and then passed to the context: a scene loader's own, or
        // LoggingContext when of() started the load.
        for (const engine::LoadError& e : errors.all()) ctx.error(e.text());
        if (!settings) return nullptr;
        return std::make_shared<const FrontendSettings>(std::move(*settings));
    });
}

// The constant exists for its initializer, which adds the installer during static initialization.
[[maybe_unused]] const bool registered = engine::AssetKinds::add(&installSettingsAsset);

// The data check reads the file even where no scene names it, and the fuzzer feeds it.
[[maybe_unused]] const bool checked = engine::DataKinds::add(
    {"front-end settings", "settings.json",
     [](const engine::Value& data, const engine::DataFile& file, engine::LoadErrors& errors) {
         // The parsed settings are dropped; the check needs just the errors.
         FrontendSettings::fromValue(data, file.label, errors);
     }});

}  // namespace
