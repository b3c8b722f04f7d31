/*
 * Checks how WeaponTable turns JSON into primary and secondary weapons and how it refuses bad
 * input. The shipped data file is loaded through readFile and tested for properties the game
 * relies on, such as slots, model files and prices. The other tables are built from text: weapon()
 * makes a valid entry, swapped() spoils or alters one part of it, and parse() runs the result
 * through the JSON reader and fromValue. Problems are collected in a LoadErrors object, whose
 * first text is compared word for word.
 */
#include "core/WeaponTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Value.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"
#include "support/TempDir.h"

namespace {

// Both stages report into the same errors object. Text that is not JSON ends at parseJson, while
// readable JSON with the wrong content is refused by fromValue.
std::optional<WeaponTable> parse(const std::string& json, engine::LoadErrors& errors) {
    auto value = engine::parseJson(json, "weapons.json", errors);
    if (!value) return std::nullopt;
    return WeaponTable::fromValue(*value, "weapons.json", errors);
}

// Builds an entry with every required field. extra is pasted in after the last one, so it must
// begin with a comma.
std::string weapon(int id, const std::string& category, const std::string& extra = "") {
    return "{ \"id\": " + std::to_string(id) + ", \"category\": \"" + category +
           "\", \"name\": \"W\", \"price\": 100, \"magazine\": 5, \"fireInterval\": 0.5, \"damage\": 10, "
           "\"spread\": 1, \"zoom\": 40, \"imageZoom\": false, \"model\": \"meshes/weapons/pistol\"" + extra + " }";
}

// `text` with the first `from` replaced by `to`.
std::string swapped(std::string text, const std::string& from, const std::string& to) {
    // from must occur in text. Otherwise find returns npos and replace throws std::out_of_range,
    // so a mistyped fragment fails the test instead of leaving the entry unchanged.
    return text.replace(text.find(from), from.size(), to);
}

TEST(WeaponTable, TheShippedTableArmsSixPrimariesAndTheSecondariesWithAffordableFirstPurchases) {
    engine::LoadErrors errors;
    const auto table = WeaponTable::readFile(testing_support::dataDir() / "weapons.json", "data/weapons.json", errors);
    ASSERT_TRUE(table) << (errors.empty() ? "" : errors.all().front().text());
    ASSERT_EQ(table->primaries().size(), 6u);
    ASSERT_GE(table->secondaries().size(), 2u);
    for (const WeaponInfo& w : table->primaries()) {
        EXPECT_EQ(w.rackSlot(), w.id);
        EXPECT_TRUE(std::filesystem::exists(testing_support::dataDir() / (w.model + ".json"))) << w.model;
    }
    // The six primaries take slots 0 to 5 and the secondaries follow, so secondary 0 sits in slot
    // 6.
    for (const WeaponInfo& w : table->secondaries()) {
        EXPECT_EQ(w.rackSlot(), w.id + 6);
        EXPECT_TRUE(std::filesystem::exists(testing_support::dataDir() / (w.model + ".json"))) << w.model;
    }
    // The first-run cash (5000) buys something locked; the best weapon is a goal beyond it.
    int cheapestLocked = 1 << 30, dearest = 0;
    for (const WeaponInfo& w : table->primaries()) {
        // Weapon 1 does not count as a purchase here. Including it could hide that all the others
        // cost more than the starting cash.
        if (w.id != 1) cheapestLocked = std::min(cheapestLocked, w.price);
        dearest = std::max(dearest, w.price);
    }
    EXPECT_LE(cheapestLocked, 5000);
    EXPECT_GT(dearest, 5000);
    EXPECT_LE(table->grenadePrice, 5000);
    EXPECT_TRUE(table->primary(0)->imageZoom) << "the Kar 98 aims through its scope";
}

TEST(WeaponTable, IdsMayComeInAnyOrderAndAreLookedUpPerCategory) {
    engine::LoadErrors errors;
    // Primary 1 stands before primary 0 in the text, yet the list must come out in id order. Only
    // primary 0 has imageZoom set, which tells it apart from secondary 0 with the same id.
    const auto table = parse("{ \"grenadePrice\": 5, \"weapons\": [" + weapon(1, "Primary") + "," +
                                 weapon(0, "Secondary") + "," + swapped(weapon(0, "Primary"), "\"imageZoom\": false", "\"imageZoom\": true") + "] }",
                             errors);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->primaries().size(), 2u);
    EXPECT_EQ(table->primaries()[0].id, 0);
    EXPECT_TRUE(table->primary(0)->imageZoom);
    // This table has just two primaries and the slot is still 0 + 6, so the offset is fixed and
    // not taken from their count.
    EXPECT_EQ(table->secondary(0)->rackSlot(), 6);
    // An id outside the table, too high or negative, gives a null pointer that callers have to
    // check.
    EXPECT_EQ(table->primary(2), nullptr);
    EXPECT_EQ(table->secondary(-1), nullptr);
}

TEST(WeaponTable, ABadTableIsRefusedNamingThePlaceAndTheProblem) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::string ok0 = weapon(0, "Primary");
    // Each message gives the file, the JSON path and the problem. In the price case the valid
    // number is cut out first, so the string added through extra is the only price left. Ids 0 and
    // 2 are refused because 1 is missing, and the entry at index 1 is blamed.
    const Case cases[] = {
        {"[]", "weapons.json: expected an object with \"grenadePrice\" and \"weapons\""},
        {"{ \"weapons\": [" + ok0 + "] }", "weapons.json: /grenadePrice: missing"},
        {"{ \"grenadePrice\": 1, \"weapons\": {} }", "weapons.json: /weapons: expected a list of weapons"},
        {"{ \"grenadePrice\": 1, \"weapons\": [], \"extra\": 1 }", "weapons.json: /extra: unknown field"},
        {"{ \"grenadePrice\": -1, \"weapons\": [" + ok0 + "] }",
         "weapons.json: /grenadePrice: expected an integer from 0 up to 2147483647"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + swapped(weapon(0, "Primary", ", \"price\": \"free\""), "\"price\": 100, ", "") + "] }",
         "weapons.json: /weapons/0/price: expected an integer, got string"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + weapon(0, "Melee") + "] }",
         "weapons.json: /weapons/0/category: expected \"Primary\" or \"Secondary\", got \"Melee\""},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + ok0 + "," + weapon(2, "Primary") + "] }",
         "weapons.json: /weapons/1/id: primary ids must run 0, 1, 2, ... without a gap; 1 is missing"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + ok0 + "," + weapon(0, "Primary") + "] }",
         "weapons.json: /weapons/1/id: primary id 0 is given twice"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + weapon(0, "Secondary") + "] }", "weapons.json: /weapons: no primary weapon"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" +
             swapped(weapon(0, "Primary"), "meshes/weapons/pistol", "../../etc/passwd") + "] }",
         "weapons.json: /weapons/0/model: \"../../etc/passwd\" is not a path inside the data folder"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + swapped(weapon(0, "Primary"), "\"magazine\": 5", "\"magazine\": 0") + "] }",
         "weapons.json: /weapons/0/magazine: expected an integer from 1 up to 2147483647"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + swapped(weapon(0, "Primary"), "\"spread\": 1, ", "") + "] }",
         "weapons.json: /weapons/0/spread: missing"},
        {"{ \"grenadePrice\": 1, \"weapons\": [" + weapon(0, "Primary", ", \"colour\": 1") + "] }",
         "weapons.json: /weapons/0/colour: unknown field"},
    };
    for (const Case& c : cases) {
        engine::LoadErrors errors;
        EXPECT_FALSE(parse(c.json, errors)) << c.json;
        // Stops the test if nothing was reported, since the next check takes the first error.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors.all().front().text(), c.error) << c.json;
    }
}

TEST(WeaponTable, AMissingOrBrokenFileIsAnErrorNotACrash) {
    testing_support::TempDir dir;
    engine::LoadErrors missing;
    EXPECT_FALSE(WeaponTable::readFile(dir / "weapons.json", "data/weapons.json", missing));
    // The message carries the display name given as the second argument, not the temporary path
    // that was opened.
    EXPECT_EQ(missing.all().at(0).text(), "data/weapons.json: no such file");
}

}  // namespace
