#include <gtest/gtest.h>

#include <fstream>

#include "MeshTestSupport.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshLibrary.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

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
    EXPECT_NEAR(bottle->submeshes[0].color.g, 0x6b / 255.0f, 1e-5f);
    EXPECT_NEAR(bottle->submeshes[1].color.r, 0.9f, 1e-5f);
    EXPECT_NEAR(bottle->bounds.max.y, 0.28f, 1e-5f);
    EXPECT_NEAR(bottle->bounds.max.x, 0.041f, 1e-5f);  // the label stands out of the glass
    EXPECT_EQ(library.load("meshes/bottle", error), bottle) << "loaded once and shared";
}

TEST(MeshFile, PrimitivesNeedNoFileAndAreShared) {
    MeshLibrary library("/nonexistent");
    std::string error;
    for (const char* name : {"box", "sphere", "cylinder", "cone", "capsule", "plane", "quad"}) {
        auto mesh = library.load(name, error);
        ASSERT_TRUE(mesh) << name << ": " << error;
        render_test::expectWellFormed(*mesh, name);
        EXPECT_EQ(library.load(name, error), mesh) << name;
    }
    EXPECT_NEAR(library.load("cylinder", error)->bounds.size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(library.load("sphere", error)->bounds.size().x, 1.0f, 1e-5f);
}

TEST(MeshFile, BadDescriptionsNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"parts": [{"shape": "box", "colour": "#ff0000"}]})", "/parts/0/colour: unknown field"},
        {R"({"parts": [{"shape": "box", "size": [1, 2]}]})", "/parts/0/size: expected an array of 3 numbers"},
        {R"({"parts": [{"shape": "teapot"}]})", "/parts/0: unknown shape \"teapot\""},
        {R"({"parts": [{"shape": "lathe", "profile": [[1, 0]]}]})", "/parts/0: a lathe profile needs at least 2"},
        {R"({"materials": ["#fff"], "parts": [{"shape": "box"}]})", "/materials/0: expected a colour"},
        {R"({"materials": ["#ffffff"], "parts": [{"shape": "box", "material": 1}]})", "/parts/0/material: no material slot 1"},
        {R"({"parts": []})", "/parts: a mesh needs at least one part"},
        {R"({"parts": [{"shape": "box"},]})", "not valid JSON"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        writeFile(dir / "meshes/bad.json", c.text);
        MeshLibrary library(dir.path());
        std::string error;
        EXPECT_FALSE(library.load("meshes/bad", error)) << c.text;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(MeshFile, NamesOutsideTheDataFolderAreRefused) {
    testing_support::TempDir dir;
    writeFile(dir / "secret.json", kBottle);
    MeshLibrary library(dir / "data");
    for (const char* name : {"../secret", "/etc/passwd", "meshes//x", "meshes/./x", "", "meshes/missing"}) {
        std::string error;
        EXPECT_FALSE(library.load(name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    library.load("meshes/missing", error);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
