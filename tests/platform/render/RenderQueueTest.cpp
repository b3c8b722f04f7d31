/*
 * Scenes are built in a Runtime, one frame is run, and the draw lists made for the cameras are
 * examined without a graphics device. The fixture's tests read the renderer's totals through
 * frame(), while the others install a RecordingBackend that keeps each view's batches and
 * instances for closer checks. An instance is one submesh of one object, and a batch is a run of
 * instances drawn by one call. The totals describe the latest frame, so a frame has to run between
 * changing the scene and reading them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A null renderer with one camera at the origin looking along +Z.
class RenderQueueTest : public ::testing::Test {
protected:
    RenderQueueTest() : renderer(Renderer::install(runtime, std::make_unique<render::NullBackend>())) {
        GameObject& o = runtime.createObject("Main Camera");
        camera = &o.addComponent<Camera>();
        // A skybox counts as a draw call of its own, as the layer test below shows, so a plain
        // colour keeps the totals to the props alone.
        camera->clearFlags = CameraClearFlags::SolidColor;
    }

    // Places an object with a MeshRenderer and returns the renderer so that a test can switch it
    // off or reach its object. The mesh may be null.
    MeshRenderer& prop(const AssetRef<Mesh>& mesh, Vec3 position, int layer = 0) {
        GameObject& o = runtime.createObject("prop");
        o.setLayer(layer);
        o.transform().setPosition(position);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        return r;
    }

    // Draws one frame and records what the camera's queue held.
    struct Drawn {
        int drawCalls, instances, culled;
    };
    Drawn frame() {
        runtime.frame(kStep);
        return {renderer.stats().drawCalls, renderer.stats().instances, renderer.stats().culled};
    }

    // The order of these members matters: renderer is bound by installing into runtime, so runtime
    // must be declared, and thus constructed, before it.
    Runtime runtime;
    Renderer& renderer;
    Camera* camera = nullptr;
    // Props share these two meshes, which is what lets them be drawn together as instances.
    AssetRef<Mesh> box = std::make_shared<const Mesh>(shapes::box());
    AssetRef<Mesh> ball = std::make_shared<const Mesh>(shapes::sphere());
};

// Records each view's batches, as a backend would draw them.
class RecordingBackend : public render::NullBackend {
public:
    void drawView(const render::ViewSetup& view, const render::FrameLighting&, const render::RenderQueue& queue) override {
        // The lists are copied so that they can be examined after the frame is over. Views are
        // appended in the order they are drawn and are not cleared between frames, so the tests
        // using this run a single frame.
        views.push_back({view.camera, queue.batches(), queue.instances()});
    }
    struct View {
        const Camera* camera;
        std::vector<render::DrawBatch> batches;
        std::vector<render::InstanceData> instances;
    };
    std::vector<View> views;
};

}  // namespace

TEST_F(RenderQueueTest, ThousandsOfPropsOfAFewKindsDrawInAFewInstancedCalls) {
    MeshBuilder b;
    b.add(shapes::cylinder(0.2f, 0.5f), Mat4(1), 0);
    b.add(shapes::sphere(0.1f), glm::translate(Mat4(1), Vec3(0, 0.3f, 0)), 1);
    const AssetRef<Mesh> lamp = std::make_shared<const Mesh>(b.build("lamp", {Color{0.2f, 0.2f, 0.2f, 1}, Color{1, 1, 0.8f, 1}}));
    for (int i = 0; i < 2000; ++i) {
        // The props form a block of 40 columns, 10 rows and 5 layers: x runs from -20 to 19, y
        // from 0 to 9, and z from 30 to 46 in steps of 4. All of it lies in the camera's view,
        // which the zero culled count below relies on.
        const Vec3 p(static_cast<float>(i % 40) - 20, static_cast<float>(i / 40 % 10), 30 + static_cast<float>(i / 400) * 4);
        // Over 2000 props the remainders give 667 boxes, 667 balls and 666 lamps.
        prop(i % 3 == 0 ? box : i % 3 == 1 ? ball : lamp, p);
    }
    const Drawn d = frame();
    EXPECT_EQ(d.instances, 2000 + 666);  // lamps draw two submeshes each
    EXPECT_EQ(d.drawCalls, 4);           // box, ball, lamp body, lamp bulb
    EXPECT_EQ(d.culled, 0);
}

TEST_F(RenderQueueTest, OnlyEnabledActiveRenderersInTheViewAreDrawn) {
    MeshRenderer& a = prop(box, Vec3(0, 0, 5));
    MeshRenderer& b = prop(box, Vec3(1, 0, 5));
    prop(box, Vec3(0, 0, -5));    // behind the camera
    prop(box, Vec3(500, 0, 5));   // far off to the side
    prop(nullptr, Vec3(0, 0, 5)); // no mesh yet
    // The frame must run before the culled count is read. The prop without a mesh counts neither
    // as drawn nor as culled, so the two culled are the one behind and the one far to the side.
    EXPECT_EQ(frame().instances, 2);
    EXPECT_EQ(renderer.stats().culled, 2);

    a.setEnabled(false);
    EXPECT_EQ(frame().instances, 1);
    b.gameObject().setActive(false);
    EXPECT_EQ(frame().instances, 0);
    a.setEnabled(true);
    b.gameObject().setActive(true);
    EXPECT_EQ(frame().instances, 2);

    runtime.destroy(a.gameObject());
    runtime.frame(kStep);  // destroyed at the end of this frame
    EXPECT_EQ(frame().instances, 1);
}

TEST(RenderQueue, EachCameraDrawsItsLayersInDepthOrder) {
    Runtime runtime;
    auto backend = std::make_unique<RecordingBackend>();
    // The reference is taken before the pointer is moved away. The backend itself stays at the
    // same address, now owned by the renderer, so it can still be read after the frame.
    RecordingBackend& recorded = *backend;
    Renderer& renderer = Renderer::install(runtime, std::move(backend));
    auto box = std::make_shared<const Mesh>(shapes::box());

    auto camera = [&](const char* name, float depth, int mask, CameraClearFlags clear) -> Camera& {
        Camera& c = runtime.createObject(name).addComponent<Camera>();
        c.depth = depth;
        c.cullingMask = mask;
        c.clearFlags = clear;
        return c;
    };
    // The weapon camera is created first but has the higher depth, so the expected order, main
    // before weapon, can come only from depth. Its mask has just bit 8 set, and the main camera's
    // mask has every bit except that one.
    Camera& weapon = camera("Weapon Camera", 1, 1 << 8, CameraClearFlags::DepthOnly);
    Camera& main = camera("Main Camera", 0, ~(1 << 8), CameraClearFlags::Skybox);
    for (int layer : {0, 8, 8, 13}) {
        GameObject& o = runtime.createObject("thing");
        o.setLayer(layer);
        o.transform().setPosition(Vec3(0, 0, 3));
        o.addComponent<MeshRenderer>().mesh = box;
    }
    runtime.frame(kStep);
    ASSERT_EQ(recorded.views.size(), 2u);
    EXPECT_EQ(recorded.views[0].camera, &main);
    EXPECT_EQ(recorded.views[0].instances.size(), 2u);  // layers 0 and 13
    EXPECT_EQ(recorded.views[1].camera, &weapon);
    EXPECT_EQ(recorded.views[1].instances.size(), 2u);  // the two on layer 8
    EXPECT_EQ(renderer.stats().drawCalls, 3);           // the sky, then one batch per camera
}

TEST(RenderQueue, MaterialsColourSubmeshesAndSeeThroughOnesComeLastFarToNear) {
    Runtime runtime;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& recorded = *backend;
    Renderer::install(runtime, std::move(backend));
    runtime.createObject("cam").addComponent<Camera>();

    MeshBuilder b;
    b.add(shapes::box(), Mat4(1), 0);
    b.add(shapes::box(), Mat4(1), 1);
    // Both boxes lie in the same place but in different slots, so each object offers two submeshes
    // at an equal distance from the camera.
    auto twoTone = std::make_shared<const Mesh>(b.build("two", {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}}));
    auto place = [&](Vec3 p) -> MeshRenderer& {
        GameObject& o = runtime.createObject("x");
        o.transform().setPosition(p);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = twoTone;
        return r;
    };
    place(Vec3(0, 0, 4));                                                   // mesh colours
    // The list has one entry for two slots, so slot 1 falls back to the mesh's green. The second
    // value of a Material is its emission.
    place(Vec3(0, 0, 6)).materials = {Material{Color{0, 0, 1, 1}, 1}};      // slot 0 overridden, glowing
    // Any alpha below 1 moves a submesh to the see-through group. This object gives two such
    // instances and the next only one, since its second slot has alpha 0.
    place(Vec3(0, 0, 8)).materials = {Material{Color{1, 1, 1, 0.5f}, 0}, Material{Color{1, 1, 1, 0.3f}, 0}};
    place(Vec3(0, 0, 12)).materials = {Material{Color{1, 1, 1, 0.5f}, 0}, Material{Color{1, 1, 1, 0}, 0}};
    runtime.frame(kStep);

    ASSERT_EQ(recorded.views.size(), 1u);
    const auto& v = recorded.views[0];
    // Solid: slot 0 of the first two, slot 1 of the first two; see-through from far to near.
    ASSERT_EQ(v.instances.size(), 7u);  // the fully transparent slot is skipped
    // The four solid instances merge into one batch per slot, although red and blue meet in the
    // first: colour belongs to the instance and does not split a batch. The three see-through ones
    // stay in batches of their own.
    ASSERT_EQ(v.batches.size(), 2u + 3u);
    EXPECT_FALSE(v.batches[0].transparent);
    EXPECT_EQ(v.batches[0].instanceCount, 2u);
    EXPECT_EQ(v.batches[1].instanceCount, 2u);
    for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(v.batches[i].transparent);
    // Column 3 of the model matrix holds the position, so its z tells which object an instance
    // came from.
    EXPECT_FLOAT_EQ(v.instances[4].model[3].z, 12);
    EXPECT_FLOAT_EQ(v.instances[5].model[3].z, 8);
    EXPECT_FLOAT_EQ(v.instances[6].model[3].z, 8);

    int blue = 0, red = 0, green = 0;
    // The first four instances are the solid ones. Counting colours leaves the order inside a
    // batch open.
    for (size_t i = 0; i < 4; ++i) {
        const Vec4 c = v.instances[i].color;
        if (c == Vec4(0, 0, 1, 1)) {
            ++blue;
            EXPECT_FLOAT_EQ(v.instances[i].emission, 1);
        }
        red += c == Vec4(1, 0, 0, 1);
        green += c == Vec4(0, 1, 0, 1);
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2) << "slot 1 keeps the mesh colour where no material is given";
}

TEST(RenderQueue, MirroredInstancesBatchApartAndKeepOutwardNormals) {
    Runtime runtime;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& recorded = *backend;
    Renderer::install(runtime, std::move(backend));
    runtime.createObject("cam").addComponent<Camera>();
    auto box = std::make_shared<const Mesh>(shapes::box());
    // The mirrored box is created between the other two, yet those must still share a batch.
    // Scales of 1 and 2 can be drawn together, and only the negative one is set apart.
    for (float sx : {1.0f, -1.0f, 2.0f}) {
        GameObject& o = runtime.createObject("x");
        o.transform().setPosition(Vec3(0, 0, 5));
        o.transform().setLocalScale(Vec3(sx, 1, 1));
        o.addComponent<MeshRenderer>().mesh = box;
    }
    runtime.frame(kStep);
    const auto& v = recorded.views.at(0);
    ASSERT_EQ(v.batches.size(), 2u);
    EXPECT_FALSE(v.batches[0].mirrored);
    EXPECT_EQ(v.batches[0].instanceCount, 2u);
    EXPECT_TRUE(v.batches[1].mirrored);
    // The mirrored box's +X face now sits at -X, and its normal must face that way.
    const auto& m = v.instances[v.batches[1].firstInstance];
    // The three vectors are the matrix's columns, so multiplying by (1, 0, 0) picks out the first.
    // Only its sign is checked, and its length is left open.
    const Vec3 n = glm::mat3(m.normal0, m.normal1, m.normal2) * Vec3(1, 0, 0);
    EXPECT_LT(n.x, 0);
}

TEST(HeadlessRenderer, BuildsNoDrawListsButCamerasStillKnowTheSurface) {
    Runtime runtime;
    // With Queues::Skip the box stays out of the totals, though it stands at z = 5, where the
    // fixture's camera draws one. The surface size is set before the camera exists and must still
    // reach it.
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::NullBackend>(render::NullBackend::Queues::Skip));
    renderer.setSurfaceSize(800, 600);
    Camera& camera = runtime.createObject("Main Camera").addComponent<Camera>();
    GameObject& o = runtime.createObject("prop");
    o.transform().setPosition({0, 0, 5});
    o.addComponent<MeshRenderer>().mesh = std::make_shared<const Mesh>(shapes::box());
    runtime.frame(kStep);
    EXPECT_EQ(renderer.stats().instances, 0);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_EQ(camera.surfaceSize(), Vec2(800, 600));
}
