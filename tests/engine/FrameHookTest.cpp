/*
 * Checks that frame hooks run by phase, whatever order they were added in, and that a running hook
 * may add another or remove itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

using namespace engine;

TEST(FrameHooks, RunInFrameOrderAndMayAddOrRemoveHooksWhileRunning) {
    Runtime runtime;
    std::vector<std::string> seen;
    int late = 0;
    runtime.addHook(FramePhase::Render, [&] { seen.push_back("render"); });
    runtime.addHook(FramePhase::Input, [&] { seen.push_back("input"); });
    int self = 0;
    // Captures self by reference, because the id is assigned only after addHook returns.
    self = runtime.addHook(FramePhase::UI, [&] {
        seen.push_back("ui");
        runtime.addHook(FramePhase::UI, [&] { ++late; });
        runtime.removeHook(self);
    });
    runtime.frame(0.01f);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "ui", "render"}));
    EXPECT_EQ(late, 0) << "a hook added while its phase runs waits for the next frame";
    runtime.frame(0.01f);
    EXPECT_EQ(late, 1);
    // Three entries from the first frame, then input and render from the second.
    EXPECT_EQ(seen.size(), 5u) << "the removed hook ran once";
}
