#include "platform/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/InputCodes.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown inside the parser with the JSON pointer of the bad value; caught at the top.
struct BindingError {
    std::string where;
    std::string what;
};

[[noreturn]] void fail(const std::string& where, std::string what) { throw BindingError{where, std::move(what)}; }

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
    const size_t colon = text.find(':');
    if (colon == std::string::npos) fail(where, "expected \"key:…\", \"mouse:…\" or \"pad:…\", got \"" + text + "\"");
    const std::string device = text.substr(0, colon);
    const std::string name = text.substr(colon + 1);
    InputSource s;
    if (device == "key") {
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

bool isAxis(const InputSource& s) {
    using K = InputSource::Kind;
    return s.kind == K::PadAxis || s.kind == K::MouseX || s.kind == K::MouseY || s.kind == K::MouseWheel;
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) fail(where, "expected a number");
    return j.get<float>();
}

InputSource parseAxisSource(const Json& j, const std::string& where) {
    InputSource s;
    if (j.is_string()) {
        s = parseSourceName(j.get<std::string>(), where);
    } else if (j.is_object()) {
        if (!j.contains("source") || !j["source"].is_string()) fail(where + "/source", "expected a source name");
        s = parseSourceName(j["source"].get<std::string>(), where + "/source");
        for (const auto& [key, value] : j.items()) {
            if (key == "source") continue;
            if (key == "scale") s.scale = number(value, where + "/scale");
            else if (key == "perSecond") {
                if (!value.is_boolean()) fail(where + "/perSecond", "expected true or false");
                s.perSecond = value.get<bool>();
            } else fail(where + "/" + key, "unknown field");
        }
    } else {
        fail(where, "expected a source name or {\"source\": …}");
    }
    if (!isAxis(s)) fail(where, "a button cannot be an axis source; list it under \"positive\" or \"negative\"");
    return s;
}

std::vector<InputSource> parseList(const Json& j, const std::string& where, bool axes) {
    if (!j.is_array()) fail(where, "expected a list of sources");
    std::vector<InputSource> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "/" + std::to_string(i);
        if (axes) {
            out.push_back(parseAxisSource(j[i], at));
            continue;
        }
        if (!j[i].is_string()) fail(at, "expected a source name");
        InputSource s = parseSourceName(j[i].get<std::string>(), at);
        if (isAxis(s)) fail(at, "an axis cannot be a button source; list it under \"axes\"");
        out.push_back(s);
    }
    return out;
}

InputAction parseAction(const std::string& name, const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object with \"positive\", \"negative\" or \"axes\"");
    InputAction a;
    a.name = name;
    for (const auto& [key, value] : j.items()) {
        if (key == "positive") a.positive = parseList(value, where + "/positive", false);
        else if (key == "negative") a.negative = parseList(value, where + "/negative", false);
        else if (key == "axes") a.axes = parseList(value, where + "/axes", true);
        else fail(where + "/" + key, "unknown field");
    }
    if (a.positive.empty() && a.negative.empty() && a.axes.empty()) fail(where, "no sources");
    return a;
}

float fraction(const Json& j, const std::string& where) {
    const float v = number(j, where);
    if (v < 0 || v >= 1) fail(where, "expected a number from 0 up to (not including) 1");
    return v;
}

InputBindings parseTable(const Json& root) {
    if (!root.is_object()) fail("", "expected an object with \"actions\"");
    InputBindings b;
    bool haveActions = false;
    for (const auto& [key, value] : root.items()) {
        const std::string where = "/" + key;
        if (key == "stickDeadZone") b.stickDeadZone = fraction(value, where);
        else if (key == "triggerDeadZone") b.triggerDeadZone = fraction(value, where);
        else if (key == "pressThreshold") b.pressThreshold = fraction(value, where);
        else if (key == "actions") {
            if (!value.is_object()) fail(where, "expected an object of named inputs");
            for (const auto& [name, action] : value.items()) b.actions.push_back(parseAction(name, action, where + "/" + name));
            haveActions = true;
        } else fail(where, "unknown field");
    }
    if (!haveActions) fail("/actions", "missing");
    return b;
}

}  // namespace

const InputAction* InputBindings::find(std::string_view name) const {
    for (const InputAction& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<InputBindings> InputBindings::parse(std::string_view json, std::string_view origin, std::string& error) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error& e) {
        error = std::string(origin) + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    try {
        return parseTable(root);
    } catch (const BindingError& e) {
        error = std::string(origin) + ": " + (e.where.empty() ? "/" : e.where) + ": " + e.what;
        return std::nullopt;
    }
}

std::optional<InputBindings> InputBindings::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the input table";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

}  // namespace engine
