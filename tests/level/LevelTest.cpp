/*
 * Checks how the level kinds answer for their mode, level time and star times. Values travel from
 * a level's fields through the property getters into a Reported, which the tests compare with what
 * the kind should give. One test sets fields and reads them, one writes through the setters before
 * reading, and one looks at the base level's stored fields after a read. The order matters in the
 * last of these, because the getters themselves update the stored fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "level/Level.h"
#include "level/LevelBottleThrow.h"
#include "level/LevelFreeTime.h"
#include "level/LevelTimeTrial.h"

namespace {

// Filled with braces both by read() and by the case table, so the order of the fields must stay
// mode, level time, three-star time, two-star time.
struct Reported {
    LevelMode mode;
    int levelTime, time3Star, time2Star;
};

Reported read(Level& level) { return {level.mode(), level.levelTime(), level.time3Star(), level.time2Star()}; }

// Writing through every property, as another component might, changes nothing a kind fixes.
void writeAll(Level& level) {
    // The three times differ from each other and from the numbers the tests configure, so a write
    // that gets through shows which property let it in.
    level.setMode(LevelMode::TimeTrial);
    level.setLevelTime(999);
    level.setTime3Star(888);
    level.setTime2Star(777);
}

TEST(LevelKinds, EachKindDecidesWhereItsModeAndTimesComeFrom) {
    struct Case {
        const char* kind;
        // The kinds' lambdas return pointers to their own class, which convert to a Level pointer,
        // so each case is read through the base type.
        std::function<std::unique_ptr<Level>()> make;
        Reported expected;
    };
    const Case cases[] = {
        {"base level reports what it stores",
         [] {
             auto l = std::make_unique<Level>();
             l->storedMode = LevelMode::FreeTime;
             l->storedLevelTime = 70;
             l->storedTime3Star = 30;
             l->storedTime2Star = 50;
             return l;
         },
         {LevelMode::FreeTime, 70, 30, 50}},
        {"countdown reads its own fields",
         [] {
             auto l = std::make_unique<LevelTimeTrial>();
             // Stored mode and time are set to values that must not come back: the expected result
             // is TimeTrial and 120, not BottleThrow and 5.
             l->storedMode = LevelMode::BottleThrow;
             l->storedLevelTime = 5;
             l->levelsTime = 120;
             l->timeFor3Star = 90;
             l->timeFor2Star = 45;
             return l;
         },
         {LevelMode::TimeTrial, 120, 90, 45}},
        {"count-up starts at 0 whatever is stored",
         [] {
             auto l = std::make_unique<LevelFreeTime>();
             l->storedLevelTime = 300;
             l->timeFor3Star = 40;
             l->timeFor2Star = 80;
             return l;
         },
         {LevelMode::FreeTime, 0, 40, 80}},
        {"bottle level never set", [] { return std::make_unique<LevelBottleThrow>(); }, {LevelMode::BottleThrow, 0, 0, 0}},
        {"bottle level keeps the stored times",
         [] {
             auto l = std::make_unique<LevelBottleThrow>();
             l->storedMode = LevelMode::TimeTrial;
             l->storedLevelTime = 33;
             l->storedTime3Star = 22;
             l->storedTime2Star = 11;
             return l;
         },
         {LevelMode::BottleThrow, 33, 22, 11}},
    };
    for (const auto& c : cases) {
        auto level = c.make();
        const Reported r = read(*level);
        EXPECT_EQ(r.mode, c.expected.mode) << c.kind;
        EXPECT_EQ(r.levelTime, c.expected.levelTime) << c.kind;
        EXPECT_EQ(r.time3Star, c.expected.time3Star) << c.kind;
        EXPECT_EQ(r.time2Star, c.expected.time2Star) << c.kind;
    }
}

TEST(LevelKinds, PropertiesOfAKindCannotBeChangedFromOutside) {
    LevelTimeTrial countdown;
    countdown.levelsTime = 120;
    countdown.timeFor3Star = 90;
    countdown.timeFor2Star = 45;
    LevelFreeTime countUp;
    countUp.timeFor3Star = 40;
    countUp.timeFor2Star = 80;
    LevelBottleThrow bottles;

    writeAll(countdown);
    writeAll(countUp);
    writeAll(bottles);
    // writeAll has already tried TimeTrial; a second, different mode must not stick either.
    bottles.setMode(LevelMode::FreeTime);

    EXPECT_EQ(read(countdown).mode, LevelMode::TimeTrial);
    EXPECT_EQ(read(countdown).levelTime, 120);
    EXPECT_EQ(read(countUp).levelTime, 0);
    EXPECT_EQ(read(countUp).time2Star, 80);
    EXPECT_EQ(read(bottles).mode, LevelMode::BottleThrow);
    // A bottle level fixes only its mode; its times are plain stored values.
    EXPECT_EQ(read(bottles).levelTime, 999);
}

// After a read, the base level's stored fields agree with what the kind reported.
TEST(LevelKinds, ReadingAKindCopiesItsValuesIntoTheBaseFields) {
    LevelTimeTrial countdown;
    countdown.levelsTime = 120;
    countdown.timeFor3Star = 90;
    countdown.timeFor2Star = 45;
    countdown.storedMode = LevelMode::FreeTime;
    // Setting levelsTime to 120 leaves the stored time at 0: the copy happens on reading, not on
    // assignment.
    EXPECT_EQ(countdown.storedLevelTime, 0);

    // The result is dropped on purpose; calling the four getters is what fills the stored fields.
    read(countdown);
    EXPECT_EQ(countdown.storedMode, LevelMode::TimeTrial);
    EXPECT_EQ(countdown.storedLevelTime, 120);
    EXPECT_EQ(countdown.storedTime3Star, 90);
    EXPECT_EQ(countdown.storedTime2Star, 45);

    LevelFreeTime countUp;
    // A stale 300 must be overwritten with the 0 from which a count-up starts.
    countUp.storedLevelTime = 300;
    read(countUp);
    EXPECT_EQ(countUp.storedLevelTime, 0);
}

}  // namespace
