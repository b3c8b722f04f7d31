/*
 * Feeds broken scene texts to the loader and compares the error lines that come back. The bulk is
 * a table whose rows pass through the fixture's errorsOf, which builds into a staged scene
 * labelled "bad.json" and also expects the build to fail exactly when errors were collected. Two
 * further tests stand outside the table: one for nesting too deep to write out by hand, and one
 * that loads into the running scene, where errors are read from the log and the objects already
 * present must survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneIoFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"
#include "platform/scene_io/JsonReader.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// One row of the table: a text to load and the complete error output expected for it.
struct BadFile {
    // Printed when the row fails. The rows share one test, so this is what tells them apart.
    const char* what;
    // The whole text of the scene file. It need not be valid JSON, as some rows test the parser's
    // own errors.
    const char* json;
    // Compared as a whole and in order, so a missing, extra or reordered line fails the row.
    // Several rows expect more than one line, which shows that loading goes on after a first
    // mistake to report the others.
    Lines errors;
};

// A line reads file, JSON pointer, message, and array indices in the pointer count from 0:
// /objects/1/children/0/id is the id of the first child of the second object. Parser errors give
// line and column instead, counted from 1: the truncated text has 22 characters, so its end is
// reported at column 23. A fault inside a prefab names the prefab's file, not bad.json. The prefab
// rows rely on props/bottle, loop/a, loop/b and selfspawn in the fixture folder, and on
// props/missing not being there.
const BadFile kBadFiles[] = {
    {"unknown component type", R"({"objects": [{"name": "a", "components": {"Nope": {}}}]})",
     {R"(bad.json: /objects/0/components/Nope: unknown component type "Nope")"}},
    {"unknown field", R"({"objects": [{"name": "a", "components": {"Probe": {"speed": 1}}}]})",
     {R"(bad.json: /objects/0/components/Probe/speed: Probe has no field "speed")"}},
    {"unknown id", R"({"objects": [{"name": "a", "components": {"Loading": {"loadingBar": "#bar"}}}]})",
     {R"(bad.json: /objects/0/components/Loading/loadingBar: no object with id "bar")"}},
    {"referenced object lacks the component",
     R"({"objects": [{"name": "bar", "id": "bar"}, {"name": "l", "components": {"Loading": {"loadingBar": "#bar"}}}]})",
     {R"(bad.json: /objects/1/components/Loading/loadingBar: the object has no component of the field's type)"}},
    {"unknown handler method",
     R"({"objects": [{"name": "l", "id": "l", "components": {"Loading": {}}},
                     {"name": "b", "components": {"Clicker": {"onClick": [{"target": "#l", "method": "Fly"}]}}}]})",
     {R"(bad.json: /objects/1/components/Clicker/onClick/0: no component of the target has a method "Fly")"}},
    {"handler argument of the wrong type",
     R"({"objects": [{"name": "l", "id": "l", "components": {"Loading": {}}},
                     {"name": "b", "components": {"Clicker": {"onClick": [
                         {"target": "#l", "component": "Loading", "method": "LoadLevel", "arg": "two"}]}}}]})",
     {R"(bad.json: /objects/1/components/Clicker/onClick/0: method Loading.LoadLevel does not take string)"}},
    {"handler on an unknown component type",
     R"({"objects": [{"name": "b", "id": "b", "components": {"Clicker": {"onClick": [
                         {"target": "#b", "component": "Nope", "method": "Show"}]}}}]})",
     {R"(bad.json: /objects/0/components/Clicker/onClick/0/component: unknown component type "Nope")"}},
    {"wrong value types",
     R"({"objects": [{"name": "a", "components": {"Probe": {"hits": "3", "enabled": "no", "label": 4}}}]})",
     {R"(bad.json: /objects/0/components/Probe/hits: expected integer, got string)",
      R"(bad.json: /objects/0/components/Probe/enabled: expected boolean, got string)",
      R"(bad.json: /objects/0/components/Probe/label: expected string, got integer)"}},
    {"errors inside nested structs and lists",
     R"({"objects": [{"name": "p", "id": "p"}, {"name": "s", "components": {"Spawner": {"target": "#p",
         "waves": [{"enemies": 1}, {"enemies": 2.5, "names": ["x", 3], "spawn": "#gone"}]}}}]})",
     {R"(bad.json: /objects/1/components/Spawner/waves/1/enemies: expected integer, got number)",
      R"(bad.json: /objects/1/components/Spawner/waves/1/names/1: expected string, got integer)",
      R"(bad.json: /objects/1/components/Spawner/waves/1/spawn: no object with id "gone")"}},
    {"missing required field of a nested struct",
     R"({"objects": [{"name": "p", "id": "p"}, {"name": "s", "components": {"Spawner": {"target": "#p",
         "waves": [{"enemies": 1}, {"names": []}, {"enemies": null}]}}}]})",
     {R"(bad.json: /objects/1/components/Spawner/waves/1: missing required field "enemies")",
      R"(bad.json: /objects/1/components/Spawner/waves/2/enemies: expected integer, got null)",
      R"(bad.json: /objects/1/components/Spawner/waves/2: missing required field "enemies")"}},
    {"unknown enumeration name and number",
     R"({"objects": [{"name": "p", "id": "p"}, {"name": "s", "components": {"Spawner": {"target": "#p", "kind": "Huge"}}},
                     {"name": "t", "components": {"Spawner": {"target": "#p", "kind": 7}}}]})",
     {R"(bad.json: /objects/1/components/Spawner/kind: unknown enumeration name "Huge")",
      R"(bad.json: /objects/2/components/Spawner/kind: no enumeration value 7)"}},
    {"duplicate id", R"({"objects": [{"name": "a", "id": "x"}, {"name": "b", "children": [{"name": "c", "id": "x"}]}]})",
     {R"(bad.json: /objects/1/children/0/id: duplicate id "x" (first at /objects/0/id))"}},
    {"missing or null required reference",
     R"({"objects": [{"name": "s", "components": {"Spawner": {}}}, {"name": "t", "components": {"Spawner": {"target": null}}}]})",
     {R"(bad.json: /objects/0/components/Spawner: missing required field "target")",
      R"(bad.json: /objects/1/components/Spawner: missing required field "target")"}},
    {"prefab path climbing out", R"({"objects": [{"prefab": "../secret"}]})",
     {R"(bad.json: /objects/0/prefab: bad prefab path "../secret": ".." is not allowed)"}},
    {"absolute prefab path", R"({"objects": [{"prefab": "/etc/passwd"}]})",
     {R"(bad.json: /objects/0/prefab: bad prefab path "/etc/passwd": absolute paths are not allowed)"}},
    {"prefab path with a file extension", R"({"objects": [{"prefab": "props/bottle.json"}]})",
     {R"(bad.json: /objects/0/prefab: bad prefab path "props/bottle.json": only letters, digits, '_', '-' and '/' are allowed)"}},
    {"prefab path with an empty part", R"({"objects": [{"prefab": "props//bottle"}]})",
     {R"(bad.json: /objects/0/prefab: bad prefab path "props//bottle": it has an empty part)"}},
    {"missing prefab", R"({"objects": [{"prefab": "props/missing"}]})",
     {R"(bad.json: /objects/0/prefab: no prefab "props/missing" (data/prefabs/props/missing.json does not exist))"}},
    {"prefab path that is not a string", R"({"objects": [{"prefab": 42}]})",
     {R"(bad.json: /objects/0/prefab: expected prefab path, got integer)"}},
    {"prefab cycle", R"({"objects": [{"prefab": "loop/a"}]})",
     {R"(data/prefabs/loop/b.json: /children/0/prefab: prefab cycle: loop/a -> loop/b -> loop/a)"}},
    {"prefab asset that spawns itself", R"({"objects": [{"prefab": "selfspawn"}]})",
     {R"(data/prefabs/selfspawn.json: /components/Spawner/spawn: prefab cycle: selfspawn -> selfspawn)"}},
    {"ids inside a prefab stay inside it",
     R"({"objects": [{"prefab": "props/bottle"}, {"name": "x", "components": {"Probe": {"partner": "#cap"}}}]})",
     {R"(bad.json: /objects/1/components/Probe/partner: no object with id "cap")"}},
    {"overrides of a missing prefab are still checked",
     R"({"objects": [{"prefab": "props/missing", "components": {"Probe": {"speed": 1}}}]})",
     {R"(bad.json: /objects/0/prefab: no prefab "props/missing" (data/prefabs/props/missing.json does not exist))",
      R"(bad.json: /objects/0/components/Probe/speed: Probe has no field "speed")"}},
    {"bad object keys and values",
     R"({"objects": [{"colour": 1}, {"name": "b", "layer": 32, "position": [1, 2], "active": 1, "id": "#b"}]})",
     {R"(bad.json: /objects/0/colour: unknown key "colour")", R"(bad.json: /objects/0: an object needs a "name")",
      R"(bad.json: /objects/1/layer: layer 32 is outside 0..31)",
      R"(bad.json: /objects/1/position: expected an array of 3 numbers)",
      R"(bad.json: /objects/1/active: expected boolean, got integer)",
      R"(bad.json: /objects/1/id: an id is written without "#")"}},
    {"components and children of the wrong shape",
     R"({"objects": [{"name": "a", "components": {"Probe": 3}, "children": {}}, {"name": "b", "components": []}]})",
     {R"(bad.json: /objects/0/components/Probe: expected object, got integer)",
      R"(bad.json: /objects/0/children: expected array, got object)",
      R"(bad.json: /objects/1/components: expected object, got array)"}},
    {"scene of the wrong shape", R"({"objects": {}, "lights": []})",
     {R"(bad.json: /objects: expected array, got object)", R"(bad.json: /lights: unknown key "lights")"}},
    {"not a scene at all", R"([1, 2])", {R"(bad.json: expected object, got array)"}},
    {"syntax error", "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
     {R"(bad.json: line 2, column 16: syntax error while parsing object key - unexpected '}'; expected string literal)"}},
    {"truncated file", R"({"objects": [{"name": )",
     {R"(bad.json: line 1, column 23: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"}},
    {"number too large", R"({"objects": [{"name": "a", "layer": 1e400}]})",
     {R"(bad.json: line 1, column 37: number overflow parsing '1e400')"}},
    {"key given twice", R"({"objects": [{"name": "a", "name": "b"}]})",
     {R"(bad.json: /objects/0/name: key "name" is given twice)"}},
};

using SceneErrors = scene_io_test::SceneIoTest;

// Rows run against one runtime, but errorsOf makes a new staged scene and a new error list per
// call, so ids and errors of one row do not reach the next.
TEST_F(SceneErrors, EachProblemIsReportedWithFileAndPointer) {
    // EXPECT rather than ASSERT lets the remaining rows run after a failure.
    for (const auto& c : kBadFiles) EXPECT_EQ(errorsOf(c.json), c.errors) << c.what;
}

// Code that recurses once per level would use up the stack on input like this, so the depth has to
// be checked before such code sees the text. A crash here, rather than a failed check, would mean
// that the limit came too late.
TEST_F(SceneErrors, DeepNestingIsRefusedBeforeAnythingRecursesIntoIt) {
    // Opening and closing brackets balance, so the text is valid JSON and depth is what the loader
    // must object to first. At 100000 levels it is far beyond the limit of 128.
    const std::string json = std::string(100000, '[') + std::string(100000, ']');
    // The root is an array, which is also wrong for a scene, yet the nesting error is expected
    // alone: the text is refused before its shape is looked at.
    const auto errors = errorsOf(json);
    // Must stop the test on failure, since the next line reads errors[0]. It also shows that the
    // limit is reported once and not again for deeper levels.
    ASSERT_EQ(errors.size(), 1u);
    // Just the end of the line is compared, which leaves the position in front of the message
    // open.
    EXPECT_TRUE(errors[0].ends_with(": nesting is deeper than 128 levels")) << errors[0];
}

// Unlike errorsOf, which builds into a staged scene, loadSceneText works on the live one. A load
// is all or nothing: one bad component discards the valid objects of the same file too.
TEST_F(SceneErrors, AFileWithErrorsAddsNothingToTheRunningScene) {
    // Gives the active scene one object whose survival can be checked. If this load failed, the
    // later checks would mean nothing, so it is an ASSERT.
    ASSERT_TRUE(loadSceneText(runtime, R"({"objects": [{"name": "Keeper", "components": {"Probe": {}}}]})"));
    // loadSceneText returns just a bool, so the error text has to be taken from the log. The
    // capture must exist before the failing load.
    LogCapture log;
    // The valid object stands before the broken one on purpose. A loader that added objects as it
    // read them would have put Early into the scene by the time it met Nope.
    EXPECT_FALSE(loadSceneText(runtime, R"({"objects": [{"name": "Early", "components": {"Probe": {}}},
                                                        {"name": "Late", "components": {"Nope": {}}}]})",
                               "late.json"));
    // The label passed to the load, late.json, takes the place of the file name in the message.
    EXPECT_TRUE(log.contains(R"(late.json: /objects/1/components/Nope: unknown component type "Nope")"));
    // One object means that neither Early nor a half-built Late was added, and that Keeper was not
    // removed to make room.
    EXPECT_EQ(runtime.scenes().activeScene().objects().size(), 1u);
    EXPECT_NE(runtime.find("Keeper"), nullptr);
    // Looks for Early by name as well, so a failure tells which object leaked in.
    EXPECT_EQ(runtime.find("Early"), nullptr);
}

}  // namespace
