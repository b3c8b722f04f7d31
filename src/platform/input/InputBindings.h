#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"

namespace engine {

// Where a named input reads from.
struct InputSource {
    enum class Kind { Key, MouseButton, PadButton, PadAxis, MouseX, MouseY, MouseWheel };
    Kind kind = Kind::Key;
    int code = 0;            // key, button or axis number
    float scale = 1;         // axis sources: multiplier (negative inverts)
    bool perSecond = false;  // axis sources: a rate, multiplied by the frame's real time
};

// One named button-and-axis: "positive" and "negative" sources are buttons (value ±1 while
// held), "axes" add analogue values; the input counts as held while a button source is held or
// a controller axis is pushed past the press threshold.
struct InputAction {
    std::string name;
    std::vector<InputSource> positive;
    std::vector<InputSource> negative;
    std::vector<InputSource> axes;
};

// The table of named inputs, read from data/input/bindings.json:
//   { "stickDeadZone": 0.2, "triggerDeadZone": 0.05, "pressThreshold": 0.5,
//     "actions": {
//       "Fire1": { "positive": ["mouse:left"], "axes": ["pad:righttrigger"] },
//       "Mouse X": { "axes": [{ "source": "mouse:x", "scale": 0.1 },
//                             { "source": "pad:rightx", "scale": 90, "perSecond": true }] } } }
// Sources: "key:NAME" (a key name such as "W", "Left Shift", "Space", "Escape"),
// "mouse:left|middle|right|x1|x2", "pad:a|b|x|y|back|guide|start|leftstick|rightstick|
// leftshoulder|rightshoulder|dpup|dpdown|dpleft|dpright" as buttons; "pad:leftx|lefty|rightx|
// righty|lefttrigger|righttrigger" and "mouse:x|y|wheel" as axes (up and right positive).
struct InputBindings {
    std::vector<InputAction> actions;
    float stickDeadZone = 0.2f;
    float triggerDeadZone = 0.05f;
    float pressThreshold = 0.5f;

    const InputAction* find(std::string_view name) const;

    // The table's place in the data folder.
    static constexpr const char* kPath = "input/bindings.json";

    // nullopt with `error` naming `origin`, the place in the table and the problem.
    static std::optional<InputBindings> fromData(const Value& data, std::string_view origin, std::string& error);
    static std::optional<InputBindings> parse(std::string_view json, std::string_view origin, std::string& error);
    static std::optional<InputBindings> load(const std::filesystem::path& file, std::string& error);
    // The table of a data folder (kPath), errors named from the folder ("data/input/bindings.json").
    static std::optional<InputBindings> loadFrom(const std::filesystem::path& dataDir, std::string& error);
};

}  // namespace engine
