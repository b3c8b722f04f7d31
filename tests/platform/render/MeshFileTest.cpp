/*
 * Mesh descriptions are written as JSON into a temporary folder, loaded by name through
 * MeshLibrary, and judged by the returned mesh or by the error text. A name is a path below the
 * library's root without the ".json" ending, unless it is a built-in primitive such as "box".
 * Loads that succeed are checked for geometry, colours and sharing, and loads that fail must give
 * an empty result and fill the error string. The expected messages give the file, the place inside
 * the JSON and the problem, so rewording one in the loader means changing the strings here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MeshTestSupport.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshLibrary.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The parent folders are created first because std::ofstream does not create them. The stream is a
// temporary, so it is flushed and closed when the statement ends and a load that follows sees the
// whole text.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The first part names no material and so takes slot 0, the hex colour, while the second asks for
// slot 1, the array colour. The cylinder's radius of 0.041 is just larger than the lathe's widest
// 0.04, so the two parts decide different sides of the bounds: the lathe sets the top at 0.28 and
// the cylinder the width.
constexpr const char* kBottle = R"({
  "materials": ["#2f6b3a", [0.9, 0.85, 0.66]],
  "parts": [
    { "shape": "lathe", "segments": 12,
      "profile": [[0, 0], [0.04, 0], [0.04, 0.16], [0.015, 0.22], [0.015, 0.28], [0, 0.28]] },
    { "shape": "cylinder", "radius": 0.041, "height": 0.06, "segments": 12,
      "position": [0, 0.08, 0], "material": 1 }
  ]
})";

}  // namespace

TEST(MeshFile, PartsBecomeSubmeshesWithTheFilesColours) {
    testing_support::TempDir dir;
    writeFile(dir / "meshes/bottle.json", kBottle);
    MeshLibrary library(dir.path());
    std::string error;
    auto bottle = library.load("meshes/bottle", error);
    ASSERT_TRUE(bottle) << error;
    render_test::expectWellFormed(*bottle, "bottle");
    EXPECT_EQ(bottle->name, "meshes/bottle");
    ASSERT_EQ(bottle->submeshes.size(), 2u);
    // Hex digits become plain fractions with no gamma conversion: 0x6b is 107, and 107 / 255 is
    // about 0.42. Colours given as arrays are taken as they are.
    EXPECT_NEAR(bottle->submeshes[0].color.g, 0x6b / 255.0f, 1e-5f);
    EXPECT_NEAR(bottle->submeshes[1].color.r, 0.9f, 1e-5f);
    EXPECT_NEAR(bottle->bounds.max.y, 0.28f, 1e-5f);
    EXPECT_NEAR(bottle->bounds.max.x, 0.041f, 1e-5f);  // the label stands out of the glass
    EXPECT_EQ(library.load("meshes/bottle", error), bottle) << "loaded once and shared";
}

TEST(MeshFile, PrimitivesNeedNoFileAndAreShared) {
    // The root does not exist, so a primitive can load only if its name is resolved without
    // reading a file.
    MeshLibrary library("/nonexistent");
    std::string error;
    for (const char* name : {"box", "sphere", "cylinder", "cone", "capsule", "plane", "quad"}) {
        auto mesh = library.load(name, error);
        ASSERT_TRUE(mesh) << name << ": " << error;
        render_test::expectWellFormed(*mesh, name);
        EXPECT_EQ(library.load(name, error), mesh) << name;
    }
    // These pin the default sizes: the cylinder is 2 units tall and the sphere has a diameter of
    // 1.
    EXPECT_NEAR(library.load("cylinder", error)->bounds.size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(library.load("sphere", error)->bounds.size().x, 1.0f, 1e-5f);
}

TEST(MeshFile, BadDescriptionsNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Two of the numbers need working out. Column 29 counts from 1 and lands on the "]" after the
    // trailing comma. A sphere of 256 segments and 128 rings has 256 * 129 = 33024 vertices, so
    // one fits under 65536 but two make 66048, and the error names the second part, /parts/1.
    const Case cases[] = {
        {R"({"parts": [{"shape": "box", "colour": "#ff0000"}]})", "/parts/0/colour: unknown field"},
        {R"({"parts": [{"shape": "box", "size": [1, 2]}]})", "/parts/0/size: expected an array of 3 numbers"},
        {R"({"parts": [{"shape": "teapot"}]})", "/parts/0: unknown shape \"teapot\""},
        {R"({"parts": [{"shape": "lathe", "profile": [[1, 0]]}]})", "/parts/0: a lathe profile needs at least 2"},
        {R"({"materials": ["#fff"], "parts": [{"shape": "box"}]})", "/materials/0: expected a colour"},
        {R"({"materials": ["#ffffff"], "parts": [{"shape": "box", "material": 1}]})", "/parts/0/material: no material slot 1"},
        {R"({"parts": []})", "/parts: a mesh needs at least one part"},
        {R"({"parts": [{"shape": "box"},]})", "line 1, column 29: syntax error"},
        {R"({"parts": [{"shape": "sphere", "radius": 1e999}]})", "number overflow"},
        {R"({"parts": [{"shape": "cylinder", "segments": 2000000000}]})", "/parts/0/segments: expected 3 to 256"},
        {R"({"parts": [{"shape": "cone", "segments": -4}]})", "/parts/0/segments: expected 3 to 256"},
        {R"({"parts": [{"shape": "sphere", "rings": 1}]})", "/parts/0/rings: expected 2 to 128"},
        {R"({"parts": [{"shape": "box", "size": [1, 5000, 1]}]})", "/parts/0/size/1: expected at most 1000 metres"},
        {R"({"parts": [{"shape": "box", "position": [0, 0, -1e6]}]})", "/parts/0/position/2: expected at most 1000"},
        {R"({"parts": [{"shape": "box", "scale": [1, 1e30, 1]}]})", "/parts/0/scale/1: expected at most 1000"},
        {R"({"parts": [{"shape": "lathe", "crease": 200, "profile": [[0, 0], [1, 1]]}]})", "/parts/0/crease: expected 0 to 180"},
        {R"({"parts": [{"shape": "lathe", "profile": [[0, 0], [1, 1], [1e5, 2]]}]})", "/parts/0/profile/2: expected at most"},
        {R"({"parts": [{"shape": "sphere", "segments": 256, "rings": 128},
                       {"shape": "sphere", "segments": 256, "rings": 128}]})", "/parts/1: the mesh grows past 65536 vertices"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        writeFile(dir / "meshes/bad.json", c.text);
        // The same file name is reused for every case, so a new library is made each time and no
        // result from an earlier case can be returned.
        MeshLibrary library(dir.path());
        std::string error;
        EXPECT_FALSE(library.load("meshes/bad", error)) << c.text;
        // The messages are searched rather than compared whole, because a case lists only the part
        // that tells it from the others.
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(MeshFile, NamesOutsideTheDataFolderAreRefused) {
    testing_support::TempDir dir;
    // This file is a valid mesh that really exists one level above the root, so "../secret" has to
    // fail because of its name and not because nothing is there.
    writeFile(dir / "secret.json", kBottle);
    MeshLibrary library(dir / "data");
    for (const char* name : {"../secret", "/etc/passwd", "meshes//x", "meshes/./x", "", "meshes/missing"}) {
        // The string is new for each name, so text left by an earlier failure cannot satisfy the
        // check for a message.
        std::string error;
        EXPECT_FALSE(library.load(name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    library.load("meshes/missing", error);
    // The message starts at the root folder's own name, "data", and leaves out the temporary path
    // above it.
    EXPECT_EQ(error, "data/meshes/missing.json: no such file");
}

// A profile of a million points used to take gigabytes before any check; the limits stop such
// files before a vertex is built, and a file far bigger than any mesh is not read at all.
TEST(MeshFile, HugeDescriptionsAreRefusedBeforeTheyAreBuilt) {
    testing_support::TempDir dir;
    std::string profile = R"({"parts": [{"shape": "lathe", "profile": [)";
    // The radii alternate between 0 and 1 while the height climbs from 0 to 299, giving [0, 0],
    // [1, 1], [0, 2] and so on. The coordinates stay under the limit of 1000, so only the number
    // of points, 300 against 256, can be refused.
    for (int i = 0; i < 300; ++i) profile += (i ? ", [" : "[") + std::to_string(i % 2) + ", " + std::to_string(i) + "]";
    writeFile(dir / "meshes/profile.json", profile + "]}]}");
    std::string parts = R"({"parts": [)";
    // A sphere of 64 segments and 32 rings has 64 * 33 = 2112 vertices. 31 of them make 65472,
    // which still fits, and the next would make 67584, so the error names index 31.
    for (int i = 0; i < 80; ++i) parts += std::string(i ? "," : "") + R"({"shape": "sphere", "segments": 64, "rings": 32})";
    writeFile(dir / "meshes/parts.json", parts + "]}");
    // Spaces after the closing brace are valid JSON, so size is the only reason to refuse this
    // file. The padding alone equals the limit, and the description in front of it takes the file
    // past it.
    const std::string padding(MeshLimits::kMaxFileBytes, ' ');
    writeFile(dir / "meshes/big.json", R"({"parts": [{"shape": "box"}]})" + padding);
    MeshLibrary library(dir.path());
    std::string error;
    EXPECT_FALSE(library.load("meshes/profile", error));
    EXPECT_NE(error.find("/parts/0/profile: more than 256 points"), std::string::npos) << error;
    EXPECT_FALSE(library.load("meshes/parts", error));
    EXPECT_NE(error.find("/parts/31: the mesh grows past 65536 vertices here"), std::string::npos) << error;
    EXPECT_FALSE(library.load("meshes/big", error));
    EXPECT_NE(error.find("meshes/big.json: the file is larger than 1 MiB"), std::string::npos) << error;
}
