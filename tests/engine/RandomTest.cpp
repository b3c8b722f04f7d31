/*
 * Checks that two generators with the same seed stay in step and that range() keeps to its bounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        seen.insert(x);
        const float f = a.range(-2.0f, 5.0f);
        // The result is dropped, but b must draw as often as a or the next comparison would be out
        // of step.
        b.range(-2.0f, 5.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 5.0f);
    }
    // The upper bound of the integer range is left out: 3 never appears.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(a.range(4, 4), 4);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(a.range(5, 1), 5);
}
