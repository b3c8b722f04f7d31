/*
 * Supplies the table of mode names; the argument's value is ignored and serves only to select the
 * overload.
 */
#include "level/LevelMode.h"

std::span<const engine::EnumName<LevelMode>> enumNames(LevelMode) {
    // Static storage keeps the returned span valid after the call.
    static constexpr engine::EnumName<LevelMode> names[] = {
        {"TimeTrial", LevelMode::TimeTrial},
        {"FreeTime", LevelMode::FreeTime},
        {"BottleThrow", LevelMode::BottleThrow},
    };
    return names;
}
