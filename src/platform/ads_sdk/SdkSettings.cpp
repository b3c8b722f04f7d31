/*
 * Builds ad settings in two layers: a JSON object read over the built-in defaults, then
 * environment variables laid over whatever base the caller passes in. Both layers walk the same
 * table of names and store through `apply`, so a setting obeys the same limits wherever its value
 * comes from. A bad entry is reported and the walk goes on, so one run shows all the bad entries,
 * yet a single one empties the result.
 */
#include "platform/ads_sdk/SdkSettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/scene_io/JsonReader.h"

namespace engine::ads {
namespace {

struct Field {
    const char* key;
    const char* variable;
};

// Both ends count as inside; NaN fails the comparisons and so is refused.
bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// One setting from a number (file or environment text); false when out of its range.
bool apply(SdkSettings& s, std::string_view key, double v) {
    // The comma stores the value and yields true, and `&&` skips it when the check fails, so a
    // rejected value leaves the setting as it was.
    if (key == "fillRate") return inRange(v, 0, 1) && (s.fillRate = v, true);
    if (key == "latencySeconds") return inRange(v, 0, 60) && (s.latencySeconds = v, true);
    // The range test must come first, since casting a double beyond int's range is undefined. The
    // cast then rejects fractions: 2.5 becomes 2, which differs.
    if (key == "loadError") return inRange(v, 0, 1000) && v == static_cast<int>(v) && (s.loadError = static_cast<int>(v), true);
    if (key == "failToOpen") return (v == 0 || v == 1) && (s.failToOpen = v == 1, true);
    if (key == "adSeconds") return inRange(v, 0, 600) && (s.adSeconds = v, true);
    if (key == "seed") return inRange(v, 0, 4294967295.0) && v == static_cast<double>(static_cast<std::uint32_t>(v)) &&
                              (s.seed = static_cast<std::uint32_t>(v), true);
    return false;
}

constexpr Field fields[] = {{"fillRate", "STEADY_ADS_FILL_RATE"},   {"latencySeconds", "STEADY_ADS_LATENCY"},
                            {"loadError", "STEADY_ADS_LOAD_ERROR"}, {"failToOpen", "STEADY_ADS_FAIL_TO_OPEN"},
                            {"adSeconds", "STEADY_ADS_AD_SECONDS"}, {"seed", "STEADY_ADS_SEED"}};

// Repeats the limits of `apply` in words, so the two must change together.
const char* expected(std::string_view key) {
    if (key == "fillRate") return "a number from 0 to 1";
    if (key == "latencySeconds") return "seconds from 0 to 60";
    if (key == "loadError") return "an error code from 0 to 1000";
    if (key == "failToOpen") return "true or false";
    if (key == "adSeconds") return "seconds from 0 to 600";
    return "a whole number from 0 to 4294967295";
}

}  // namespace

std::optional<SdkSettings> SdkSettings::fromFile(const std::filesystem::path& dataDir, const std::string& path,
                                                 LoadErrors& errors) {
    const std::string label = dataDir.filename().string() + "/" + path;
    auto json = readDataFile(dataDir, path, errors);
    if (!json) return std::nullopt;
    if (!json->isObject()) {
        errors.add(LoadError{label, "", "expected an object of ad settings"});
        return std::nullopt;
    }
    SdkSettings settings;
    bool ok = true;
    for (const auto& [key, value] : json->asObject()) {
        bool known = false;
        // Checked apart from `apply`, whose false cannot tell an unknown key from a bad value.
        for (const Field& f : fields) known = known || key == f.key;
        if (!known) {
            errors.add(LoadError{label, "/" + key, "unknown ad setting"});
            ok = false;
            continue;
        }
        const bool isFlag = key == "failToOpen";
        const bool shaped = isFlag ? value.isBool() : value.isNumber();
        if (!shaped || !apply(settings, key, isFlag ? (value.asBool() ? 1 : 0) : value.asNumber())) {
            errors.add(LoadError{label, "/" + key, std::string("expected ") + expected(key)});
            ok = false;
        }
    }
    return ok ? std::optional(settings) : std::nullopt;
}

std::optional<SdkSettings> SdkSettings::withEnvironment(SdkSettings base, LoadErrors& errors) {
    bool ok = true;
    for (const Field& f : fields) {
        const char* text = std::getenv(f.variable);
        // Unset keeps the base value; set but empty is an error, as no number can be parsed from
        // it.
        if (!text) continue;
        std::string_view view(text);
        double v = 0;
        bool parsed = false;
        if (std::string_view(f.key) == "failToOpen" && (view == "true" || view == "false")) {
            v = view == "true" ? 1 : 0;
            parsed = true;
        } else {
            // Must consume the whole text: "0.5s" parses as 0.5 but stops at the s and is refused.
            const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), v);
            parsed = ec == std::errc() && end == view.data() + view.size();
        }
        if (!parsed || !apply(base, f.key, v)) {
            errors.add(LoadError{f.variable, "", std::string("expected ") + expected(f.key) + ", got '" + text + "'"});
            ok = false;
        }
    }
    return ok ? std::optional(base) : std::nullopt;
}

}  // namespace engine::ads
