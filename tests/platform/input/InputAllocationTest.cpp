/*
 * Runs twenty frames of keyboard, mouse, controller and touch events through an installed input
 * table, polls names both as buttons and as axes, and expects the shared allocation counter to
 * stay at zero. Loading, installing and one first frame come before counting is switched on, so
 * what they allocate is not measured.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace engine;
using allocation_test::allocations;
using allocation_test::counting;
using namespace input_test;

TEST(InputAllocations, FeedingAndPollingAllocateNothing) {
    std::string error;
    auto table = InputBindings::load(testing_support::dataDir() / "input/bindings.json", error);
    ASSERT_TRUE(table) << error;
    Runtime runtime;
    Input& input = Input::install(runtime, *table);
    runtime.frame(1.0f / 60);

    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) {
        // Even rounds press and odd rounds release, so both edges are measured.
        applySdlEvent(input, key(SDL_SCANCODE_W, i % 2 == 0));
        applySdlEvent(input, mouseMotion(i, i, 3, -2));
        applySdlEvent(input, padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(i * 1000)));
        applySdlEvent(input, finger(i % 2 ? SDL_FINGERUP : SDL_FINGERDOWN, 5, 0.5f, 0.5f));
        runtime.frame(1.0f / 60);
        for (const char* name : {"Fire1", "Vertical", "Mouse X", "Horizontal", "CycleWeapons"}) {
            (void)input.getButtonDown(name);
            (void)input.getAxis(name);
        }
    }
    // Switched off before the expectation, so that nothing gtest allocates is counted.
    counting = false;
    EXPECT_EQ(allocations, 0);
}
