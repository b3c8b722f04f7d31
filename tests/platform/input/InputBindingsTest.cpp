/*
 * Checks the binding table from two sides. The shipped JSON must give the listed actions a desktop
 * source and a controller source, and malformed JSON must be refused with a message that locates
 * the mistake. Both load and parse return an empty result on failure and write the reason into the
 * error string they are given.
 */
#include <gtest/gtest.h>

#include "platform/input/InputBindings.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Compares the kind alone, so a match says that some key or some pad axis is bound, not which one.
bool hasSource(const std::vector<InputSource>& list, InputSource::Kind kind) {
    for (const InputSource& s : list)
        if (s.kind == kind) return true;
    return false;
}

}  // namespace

TEST(InputBindings, TheShippedTableCoversEveryPolledNameOnKeyboardMouseAndController) {
    std::string error;
    auto table = InputBindings::load(testing_support::dataDir() / "input/bindings.json", error);
    // Must stop the test here, since the table is dereferenced below.
    ASSERT_TRUE(table) << error;
    using K = InputSource::Kind;
    struct Case {
        const char* name;
        K desktop;
        K pad;
    };
    // The wheel row names the same kind in both columns, so it passes without a controller source;
    // the other rows need two different kinds.
    for (Case c : {Case{"Fire1", K::MouseButton, K::PadAxis}, Case{"Fire2", K::MouseButton, K::PadButton},
                   Case{"Aim", K::MouseButton, K::PadAxis}, Case{"Reload", K::Key, K::PadButton},
                   Case{"Melee", K::Key, K::PadButton}, Case{"ThrowGrenade", K::Key, K::PadButton},
                   Case{"CycleWeapons", K::MouseWheel, K::PadButton}, Case{"Mouse X", K::MouseX, K::PadAxis},
                   Case{"Mouse Y", K::MouseY, K::PadAxis}, Case{"Mouse Scroll Wheel", K::MouseWheel, K::MouseWheel},
                   Case{"Horizontal", K::Key, K::PadAxis}, Case{"Vertical", K::Key, K::PadAxis},
                   Case{"Jump", K::Key, K::PadButton}, Case{"Run", K::Key, K::PadButton},
                   Case{"Crouch", K::Key, K::PadButton}, Case{"Use", K::Key, K::PadButton},
                   Case{"Submit", K::Key, K::PadButton}, Case{"Cancel", K::Key, K::PadButton}}) {
        const InputAction* a = table->find(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        // A source may sit in any of the three lists, so they are joined before the search.
        std::vector<InputSource> all = a->positive;
        all.insert(all.end(), a->negative.begin(), a->negative.end());
        all.insert(all.end(), a->axes.begin(), a->axes.end());
        EXPECT_TRUE(hasSource(all, c.desktop)) << c.name;
        EXPECT_TRUE(hasSource(all, c.pad)) << c.name;
    }
}

TEST(InputBindings, BadTablesNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is a fragment of the message: the path into the JSON, with list positions
    // counted from 0, then the problem. In the syntax error, column 50 is the brace right after
    // the trailing comma, counted from 1. The two huge numbers fail differently: 1e999 does not
    // fit a double, while 1e300 does but is too large for a float, so it is reported at the path
    // of its scale.
    const Case cases[] = {
        {R"({"actions": {"Jump": {"positive": ["key:Spacebar"]}}})", "/actions/Jump/positive/0: unknown key \"Spacebar\""},
        {R"({"actions": {"Jump": {"positive": ["keyboard:Space"]}}})", "/actions/Jump/positive/0: unknown device"},
        {R"({"actions": {"Jump": {"positive": ["Space"]}}})", "/actions/Jump/positive/0: expected \"key:"},
        {R"({"actions": {"Fire1": {"positive": ["pad:righttrigger"]}}})", "/actions/Fire1/positive/0: an axis cannot be a button"},
        {R"({"actions": {"Fire1": {"axes": ["mouse:left"]}}})", "/actions/Fire1/axes/0: a button cannot be an axis"},
        {R"({"actions": {"Look": {"axes": [{"source": "mouse:x", "speed": 2}]}}})", "/actions/Look/axes/0/speed: unknown field"},
        {R"({"actions": {"Look": {"axes": [{"source": "mouse:x", "scale": "fast"}]}}})", "/actions/Look/axes/0/scale: expected a number"},
        {R"({"actions": {"Jump": {"positve": ["key:Space"]}}})", "/actions/Jump/positve: unknown field"},
        {R"({"actions": {"Jump": {}}})", "/actions/Jump: no sources"},
        {R"({"actions": {"Jump": {"positive": ["pad:z"]}}})", "unknown controller input \"z\""},
        {R"({"stickDeadZone": 1.5, "actions": {}})", "/stickDeadZone: expected a number from 0"},
        {R"({"action": {}})", "/action: unknown field"},
        {R"({})", "/actions: missing"},
        {R"({"actions": {"Jump": {"positive": ["key:Space"]},}})", "line 1, column 50: syntax error"},
        {R"({"stickDeadZone": 1e999, "actions": {}})", "number overflow"},
        {R"({"actions": {"Look": {"axes": [{"source": "mouse:x", "scale": 1e300}]}}})", "/actions/Look/axes/0/scale: expected a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputBindings::parse(c.json, "bindings.json", error)) << c.json;
        // Searching backwards from position 0 can only match at the very start, so the message has
        // to begin with the name handed to parse.
        EXPECT_EQ(error.rfind("bindings.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputBindings::load("/nonexistent/bindings.json", error));
    // The whole message is compared here: a file that cannot be found has no place inside it to
    // report.
    EXPECT_EQ(error, "/nonexistent/bindings.json: no such file");
}
