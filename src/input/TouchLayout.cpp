#include "input/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Value.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/JsonReader.h"

namespace {

constexpr const char* kLabel = "TouchLayout";
constexpr double kMaxCoordinate = 10000;
constexpr std::size_t kMaxName = 64;

std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return buffer;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// Reads one layout; the first problem stops it, named by its place in the text.
class Reader {
public:
    std::string error;

    std::optional<TouchLayout> layout(const engine::Value& root) {
        if (!root.isObject()) return fail("", "a layout is an object");
        TouchLayout out;
        const engine::Value* version = root.find("version");
        const engine::Value* controls = root.find("controls");
        for (const auto& [key, value] : root.asObject())
            if (key != "version" && key != "controls") return fail("/" + key, "unknown key");
        if (!version || !version->isInt() || version->asInt() != TouchLayout::kVersion)
            return fail("/version", "must be " + std::to_string(TouchLayout::kVersion));
        if (!controls || !controls->isObject()) return fail("/controls", "must be an object of controls by name");
        if (controls->asObject().size() > TouchLayout::kMaxControls) return fail("/controls", "too many controls");
        for (const auto& [name, value] : controls->asObject()) {
            auto c = control("/controls/" + name, name, value);
            if (!c) return std::nullopt;
            out.controls.push_back(*c);
        }
        return out;
    }

private:
    std::nullopt_t fail(const std::string& pointer, const std::string& problem) {
        error = std::string(kLabel) + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem;
        return std::nullopt;
    }

    std::optional<float> finite(const std::string& at, const engine::Value& v, double lo, double hi) {
        if (!v.isNumber() || !std::isfinite(v.asNumber()) || v.asNumber() < lo || v.asNumber() > hi) {
            fail(at, "must be a number from " + number(static_cast<float>(lo)) + " to " + number(static_cast<float>(hi)));
            return std::nullopt;
        }
        return static_cast<float>(v.asNumber());
    }

    std::optional<TouchLayout::Control> control(const std::string& at, const std::string& name, const engine::Value& v) {
        if (name.empty() || name.size() > kMaxName) return fail(at, "a control's name is 1 to 64 characters");
        if (!v.isObject()) return fail(at, "must be an object");
        TouchLayout::Control c{name};
        bool hasPosition = false, hasScale = false, hasOpacity = false;
        for (const auto& [key, value] : v.asObject()) {
            const std::string here = at + "/" + key;
            if (key == "position") {
                if (!value.isArray() || value.asArray().size() != 2) return fail(here, "must be [x, y]");
                auto x = finite(here + "/0", value.asArray()[0], -kMaxCoordinate, kMaxCoordinate);
                if (!x) return std::nullopt;
                auto y = finite(here + "/1", value.asArray()[1], -kMaxCoordinate, kMaxCoordinate);
                if (!y) return std::nullopt;
                c.position = {*x, *y};
                hasPosition = true;
            } else if (key == "scale") {
                auto s = finite(here, value, 0.01, 100);
                if (!s) return std::nullopt;
                c.scale = *s;
                hasScale = true;
            } else if (key == "opacity") {
                auto o = finite(here, value, 0, 1);
                if (!o) return std::nullopt;
                c.opacity = *o;
                hasOpacity = true;
            } else {
                return fail(here, "unknown key");
            }
        }
        if (!hasPosition || !hasScale || !hasOpacity) return fail(at, "needs position, scale and opacity");
        return c;
    }
};

}  // namespace

const TouchLayout::Control* TouchLayout::find(std::string_view name) const {
    for (const Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

void TouchLayout::set(const Control& control) {
    for (Control& c : controls)
        if (c.name == control.name) {
            c = control;
            return;
        }
    controls.push_back(control);
}

std::string TouchLayout::toText() const {
    std::string out = "{\"version\": " + std::to_string(kVersion) + ", \"controls\": {";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        if (i) out += ", ";
        out += jsonString(c.name) + ": {\"position\": [" + number(c.position.x) + ", " + number(c.position.y) +
               "], \"scale\": " + number(c.scale) + ", \"opacity\": " + number(c.opacity) + "}";
    }
    return out + "}}";
}

std::optional<TouchLayout> TouchLayout::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = std::string(kLabel) + ": /: longer than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    engine::LoadErrors errors;
    const auto value = engine::parseJson(text, kLabel, errors);
    if (!value) {
        error = errors.all().empty() ? std::string(kLabel) + ": not JSON" : errors.all().front().text();
        return std::nullopt;
    }
    Reader reader;
    auto layout = reader.layout(*value);
    if (!layout) error = reader.error;
    return layout;
}

TouchLayout TouchLayout::load(const engine::PreferenceStore& store) {
    const std::string text = store.getString(kPrefsKey, "");
    if (text.empty()) return {};
    std::string error;
    auto layout = parse(text, error);
    if (layout) return *layout;
    engine::Log::error(error + "; the touch controls keep their standard places");
    return {};
}

void TouchLayout::save(engine::PreferenceStore& store) const {
    store.setString(kPrefsKey, toText());
    store.flush();
}

namespace touch_layout {

TouchLayout::Control keepUsable(TouchLayout::Control c, const TouchControlShape& shape) {
    const float minSide = shape.minSide > 0 ? shape.minSide : std::min(shape.size.x, shape.size.y);
    const float smallest = minSide > 0 ? kMinTouchSide / minSide : 1;
    // Never larger than the narrowest screen holds.
    const float room = std::min((kNarrowestWidth - 2 * kMargin) / std::max(shape.size.x, 1.0f),
                                (kCanvasHeight - 2 * kMargin) / std::max(shape.size.y, 1.0f));
    const float largest = std::max(std::min(kMaxScale, room), smallest);
    c.scale = std::clamp(std::isfinite(c.scale) ? c.scale : 1.0f, std::min(smallest, largest), largest);
    c.opacity = std::clamp(std::isfinite(c.opacity) ? c.opacity : 1.0f, kMinOpacity, 1.0f);
    // left = anchor·W + x − pivot·w must stay ≥ margin and right ≤ W − margin for every W from
    // the narrowest to the widest; both bounds are tightest at the narrowest.
    const engine::Vec2 extent = shape.size * c.scale;
    const engine::Vec2 screen{kNarrowestWidth, kCanvasHeight};
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = kMargin + shape.pivot[axis] * extent[axis] - shape.anchor[axis] * screen[axis];
        const float hi = screen[axis] * (1 - shape.anchor[axis]) - kMargin - (1 - shape.pivot[axis]) * extent[axis];
        float& p = c.position[axis];
        if (!std::isfinite(p)) p = 0;
        p = lo <= hi ? std::clamp(p, lo, hi) : (lo + hi) / 2;
    }
    return c;
}

}  // namespace touch_layout
