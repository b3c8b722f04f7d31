/*
 * Turns the JSON table of named inputs into InputBindings and refuses the whole table at the first
 * fault. The entry points for text, a file or a data folder differ in how they obtain the JSON
 * value and name its origin, then meet in fromData. From there control descends from table to
 * action to source list to single source, with a path string growing on the way down. A fault at
 * any depth throws BindingError, which fromData turns into one line of text. The data check runs
 * the same parser and keeps just the error.
 */
#include "platform/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <limits>

#include "platform/input/InputCodes.h"
#include "platform/scene_io/DataKinds.h"

namespace engine {
namespace {

using Json = Value;

// Thrown inside the parser with the JSON pointer of the bad value; caught at the top.
struct BindingError {
    // A path such as /actions/Fire1/positive/0; empty when the root itself is at fault, which
    // fromData prints as "/".
    std::string where;
    std::string what;
};

// Never returns, so callers can use a value right after its check without an else branch.
[[noreturn]] void fail(const std::string& where, std::string what) { throw BindingError{where, std::move(what)}; }

// Writes code only on a match, so a failed lookup leaves the caller's source untouched. The
// comparison is exact: "Left" is not found.
bool parseMouseButton(std::string_view name, int& code) {
    constexpr std::pair<std::string_view, MouseButton> names[] = {
        {"left", MouseButton::Left}, {"middle", MouseButton::Middle}, {"right", MouseButton::Right},
        {"x1", MouseButton::X1},     {"x2", MouseButton::X2},
    };
    for (auto [n, b] : names)
        if (n == name) {
            code = static_cast<int>(b);
            return true;
        }
    return false;
}

InputSource parseSourceName(const std::string& text, const std::string& where) {
    // The first colon splits device from name, so the name may hold one itself: "key:Keypad :"
    // gives the device "key" and the name "Keypad :".
    const size_t colon = text.find(':');
    if (colon == std::string::npos) fail(where, "expected \"key:…\", \"mouse:…\" or \"pad:…\", got \"" + text + "\"");
    const std::string device = text.substr(0, colon);
    const std::string name = text.substr(colon + 1);
    InputSource s;
    if (device == "key") {
        // SDL's scancodes follow the USB HID usages, as Key does, so the number needs no
        // translation: "W" gives 26 in both.
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) fail(where, "unknown key \"" + name + "\"");
        s.kind = InputSource::Kind::Key;
        s.code = static_cast<int>(code);
    } else if (device == "mouse") {
        if (name == "x") s.kind = InputSource::Kind::MouseX;
        else if (name == "y") s.kind = InputSource::Kind::MouseY;
        else if (name == "wheel") s.kind = InputSource::Kind::MouseWheel;
        else if (parseMouseButton(name, s.code)) s.kind = InputSource::Kind::MouseButton;
        else fail(where, "unknown mouse input \"" + name + "\"");
    } else if (device == "pad") {
        // The name is tried as a button and as an axis because the text does not say which it is:
        // "a" gives button 0, "lefttrigger" gives axis 4. PadButton and PadAxis list their members
        // in SDL's order, so the stored numbers fit them too.
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID) {
            s.kind = InputSource::Kind::PadButton;
            s.code = static_cast<int>(button);
        } else if (axis != SDL_CONTROLLER_AXIS_INVALID) {
            s.kind = InputSource::Kind::PadAxis;
            s.code = static_cast<int>(axis);
        } else {
            fail(where, "unknown controller input \"" + name + "\"");
        }
    } else {
        fail(where, "unknown device \"" + device + "\" (key, mouse or pad)");
    }
    return s;
}

// Divides the kinds into analogue ones and on/off ones; both list forms rely on it to keep a
// source out of the wrong list. A new kind counts as a button until it is named here.
bool isAxis(const InputSource& s) {
    using K = InputSource::Kind;
    return s.kind == K::PadAxis || s.kind == K::MouseX || s.kind == K::MouseY || s.kind == K::MouseWheel;
}

float number(const Json& j, const std::string& where) {
    // The range is checked before narrowing, because converting a value beyond the float range is
    // undefined: 1e39 is refused, 90 passes.
    if (!j.isNumber() || !std::isfinite(j.asNumber()) || std::abs(j.asNumber()) > std::numeric_limits<float>::max())
        fail(where, "expected a number");
    return static_cast<float>(j.asNumber());
}

InputSource parseAxisSource(const Json& j, const std::string& where) {
    InputSource s;
    if (j.isString()) {
        // The short form keeps the defaults: scale 1 and perSecond false.
        s = parseSourceName(j.asString(), where);
    } else if (j.isObject()) {
        const Json* source = j.find("source");
        if (!source || !source->isString()) fail(where + "/source", "expected a source name");
        // Read ahead of the loop because this assignment replaces the whole InputSource; done
        // later, it would wipe a scale or perSecond already stored.
        s = parseSourceName(source->asString(), where + "/source");
        for (const auto& [key, value] : j.asObject()) {
            if (key == "source") continue;
            if (key == "scale") s.scale = number(value, where + "/scale");
            else if (key == "perSecond") {
                if (!value.isBool()) fail(where + "/perSecond", "expected true or false");
                s.perSecond = value.asBool();
            } else fail(where + "/" + key, "unknown field");
        }
    } else {
        fail(where, "expected a source name or {\"source\": …}");
    }
    // Tested once both forms have met, so "key:W" is refused as plain text and inside an object
    // alike.
    if (!isAxis(s)) fail(where, "a button cannot be an axis source; list it under \"positive\" or \"negative\"");
    return s;
}

std::vector<InputSource> parseList(const Json& j, const std::string& where, bool axes) {
    if (!j.isArray()) fail(where, "expected a list of sources");
    const Json::Array& list = j.asArray();
    std::vector<InputSource> out;
    for (size_t i = 0; i < list.size(); ++i) {
        // The index joins the path, so a bad second entry is reported at
        // /actions/Fire1/positive/1.
        const std::string at = where + "/" + std::to_string(i);
        if (axes) {
            out.push_back(parseAxisSource(list[i], at));
            continue;
        }
        // Button sources have no object form, since scale and perSecond apply to axes.
        if (!list[i].isString()) fail(at, "expected a source name");
        InputSource s = parseSourceName(list[i].asString(), at);
        if (isAxis(s)) fail(at, "an axis cannot be a button source; list it under \"axes\"");
        out.push_back(s);
    }
    return out;
}

InputAction parseAction(const std::string& name, const Json& j, const std::string& where) {
    if (!j.isObject()) fail(where, "expected an object with \"positive\", \"negative\" or \"axes\"");
    InputAction a;
    a.name = name;
    for (const auto& [key, value] : j.asObject()) {
        if (key == "positive") a.positive = parseList(value, where + "/positive", false);
        else if (key == "negative") a.negative = parseList(value, where + "/negative", false);
        else if (key == "axes") a.axes = parseList(value, where + "/axes", true);
        else fail(where + "/" + key, "unknown field");
    }
    // A single empty list is accepted, but the action needs a source somewhere: both {} and
    // {"positive": []} fail here.
    if (a.positive.empty() && a.negative.empty() && a.axes.empty()) fail(where, "no sources");
    return a;
}

float fraction(const Json& j, const std::string& where) {
    const float v = number(j, where);
    // The bound is tested on the float, so 0.99999999 has already rounded to 1 and is refused.
    if (v < 0 || v >= 1) fail(where, "expected a number from 0 up to (not including) 1");
    return v;
}

InputBindings parseTable(const Json& root) {
    if (!root.isObject()) fail("", "expected an object with \"actions\"");
    // Fields left out of the table keep the defaults set in InputBindings, such as 0.2 for
    // stickDeadZone.
    InputBindings b;
    bool haveActions = false;
    for (const auto& [key, value] : root.asObject()) {
        const std::string where = "/" + key;
        if (key == "stickDeadZone") b.stickDeadZone = fraction(value, where);
        else if (key == "triggerDeadZone") b.triggerDeadZone = fraction(value, where);
        else if (key == "pressThreshold") b.pressThreshold = fraction(value, where);
        else if (key == "actions") {
            if (!value.isObject()) fail(where, "expected an object of named inputs");
            for (const auto& [name, action] : value.asObject())
                b.actions.push_back(parseAction(name, action, where + "/" + name));
            haveActions = true;
        } else fail(where, "unknown field");
    }
    // An empty "actions" object passes; only its absence is an error.
    if (!haveActions) fail("/actions", "missing");
    return b;
}

}  // namespace

const InputAction* InputBindings::find(std::string_view name) const {
    // The first match wins if a name occurs twice. The pointer leads into actions, so it holds
    // only until that vector changes.
    for (const InputAction& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<InputBindings> InputBindings::fromData(const Value& data, std::string_view origin, std::string& error) {
    try {
        return parseTable(data);
    } catch (const BindingError& e) {
        // Reads like "bindings.json: /actions/Fire1: no sources". The caller's text is written on
        // failure alone and stays as it was on success.
        error = std::string(origin) + ": " + (e.where.empty() ? "/" : e.where) + ": " + e.what;
        return std::nullopt;
    }
}

std::optional<InputBindings> InputBindings::parse(std::string_view json, std::string_view origin, std::string& error) {
    LoadErrors errors;
    const auto data = parseJson(json, std::string(origin), errors);
    if (!data) {
        // Passes on only the first error collected, and relies on a failed read having added at
        // least one.
        error = errors.all().front().text();
        return std::nullopt;
    }
    return fromData(*data, origin, error);
}

std::optional<InputBindings> InputBindings::load(const std::filesystem::path& file, std::string& error) {
    LoadErrors errors;
    const auto data = readJsonFile(file, file.string(), errors);
    if (!data) {
        error = errors.all().front().text();
        return std::nullopt;
    }
    return fromData(*data, file.string(), error);
}

std::optional<InputBindings> InputBindings::loadFrom(const std::filesystem::path& dataDir, std::string& error) {
    const DataFolder folder(dataDir);
    LoadErrors errors;
    const auto data = readDataFile(folder, kPath, errors);
    if (!data) {
        error = errors.all().front().text();
        return std::nullopt;
    }
    // Errors are named by the folder's label for the file, where load uses the path it was given.
    return fromData(*data, folder.label(dataDir / kPath), error);
}

namespace {

void checkBindings(const Value& data, const DataFile& file, LoadErrors& errors) {
    std::string error;
    if (InputBindings::fromData(data, "", error)) return;
    // ": /pointer: problem" without the empty origin.
    error.erase(0, 2);
    // For "/actions/Fire1: no sources" the part before the separator becomes the place and the
    // rest the problem. Without a separator the whole text goes in as the place.
    const auto colon = error.find(": ");
    errors.add({file.label, error.substr(0, colon), colon == std::string::npos ? "" : error.substr(colon + 2)});
}

// The input map is read at start; the data check finds its faults before a player does.
[[maybe_unused]] const bool registered = DataKinds::add({"input map", InputBindings::kPath, &checkBindings});

}  // namespace

}  // namespace engine
