#pragma once
#include <cstdint>
#include <span>

#include "engine/FieldCodec.h"

// How a level is timed: a countdown that fails the level at zero, a count-up without limit, or
// no timer at all while throwers toss bottles that must be shot before they land.
enum class LevelMode : std::int32_t {
    TimeTrial = 0,
    FreeTime = 1,
    BottleThrow = 2,
};

// Scene data writes modes by name ("mode": "FreeTime") or by number.
std::span<const engine::EnumName<LevelMode>> enumNames(LevelMode);
