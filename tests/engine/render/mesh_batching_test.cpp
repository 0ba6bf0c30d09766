// Small meshes that share a material are drawn in one call from vertices moved into world space
// on the CPU; another material or a large mesh starts a new call. Drawn on the real GL path and
// compared with the same frame drawn one renderer at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/world_bend.h"
#include "engine/testing/test_world.h"
#include "renderer_test.h"

using engine::Vector3;
using engine::Vector4;
using rendertest::Image;

namespace {

constexpr int kBatchW = 270, kBatchH = 480;

// How far a batched frame may stray from the unbatched one. Moving vertices on the CPU rounds
// the model matrix product differently from a GPU that fuses multiply and add, which can shift
// a triangle edge across a pixel centre: a few edge pixels, by a few levels. (Mesa's llvmpipe
// gives identical frames.)
constexpr int kMaxChannelDifference = 3;
constexpr double kMaxDifferingShare = 0.002;

struct Difference {
  int maxChannel = 0;
  long pixels = 0;
};

Difference Compare(const Image& a, const Image& b) {
  Difference d;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int m = 0;
    for (size_t c = 0; c < 3; ++c) m = std::max(m, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.maxChannel = std::max(d.maxChannel, m);
    d.pixels += m > 0;
  }
  return d;
}

// A mesh too large to batch: a flat grid of quads.
engine::MeshPtr Grid(int cells) {
  auto mesh = std::make_shared<engine::Mesh>();
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const float x0 = x - cells * 0.5f, z0 = z - cells * 0.5f;
      engine::MeshBuilder::AddQuad(*mesh, {x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0},
                                   Vector4(0.5f, 0.6f, 0.5f, 1.f));
    }
  }
  mesh->MarkChanged();
  return mesh;
}

class MeshBatchingTest : public rendertest::RendererTest<kBatchW, kBatchH> {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    if (HasFatalFailure()) return;
    auto* cam = world_.Create("Main Camera");
    cam->transform()->SetPosition({0, 14, -16});
    cam->transform()->LookAt({0, 0, 2});
    cam->AddComponent<engine::Camera>()->backgroundColor = Vector4(0.1f, 0.1f, 0.3f, 1.f);
    auto* sun = world_.Create("Sun");
    sun->AddComponent<engine::DirectionalLight>();
    sun->transform()->SetEulerAngles({50, -30, 0});
  }
  engine::MeshRenderer* Add(engine::MeshPtr mesh, engine::MaterialPtr material, Vector3 at) {
    auto* o = world_.Create("Part");
    o->transform()->SetPosition(at);
    return o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  }

  Image Draw(bool batching) {
    renderer_->SetMeshBatching(batching);
    return Frame();
  }
  int SceneDraws() const { return renderer_->lastFrame().sceneDrawCalls; }

};


TEST_F(MeshBatchingTest, ManySmallMeshesOfOneMaterialAreOneDrawCall) {
  auto material = std::make_shared<engine::Material>(nullptr, Vector4(0.9f, 0.3f, 0.2f, 1.f));
  auto box = engine::MeshBuilder::Box({0.8f, 0.8f, 0.8f});
  for (int i = 0; i < 48; ++i) Add(box, material, {-6.f + (i % 8) * 1.7f, 0.4f, -2.f + (i / 8) * 1.7f});
  Draw(true);
  EXPECT_EQ(SceneDraws(), 1);
  EXPECT_EQ(renderer_->lastFrame().triangles, 48 * 12) << "every box's triangles are in the one call";
  EXPECT_EQ(box->gpu().vao, 0u) << "a batched mesh needs no GPU copy of its own";
  Draw(false);
  EXPECT_EQ(SceneDraws(), 48);
  EXPECT_EQ(renderer_->lastFrame().triangles, 48 * 12);
}

TEST_F(MeshBatchingTest, AnotherMaterialOrALargeMeshStartsANewCall) {
  // Opaque: ten boxes, and a ground grid of the same material too large to batch.
  auto lit = std::make_shared<engine::Material>();
  auto box = engine::MeshBuilder::Box({0.5f, 0.5f, 0.5f});
  for (int i = 0; i < 10; ++i) Add(box, lit, {-4.f + i, 0.25f, 0.f});
  engine::MeshPtr ground = Grid(30);
  ASSERT_GT(ground->vertices().size(), engine::ScenePass::kMaxBatchedVertices);
  Add(ground, lit, {0, 0, 0});
  Draw(true);
  EXPECT_EQ(SceneDraws(), 2) << "the boxes in one call, the ground in its own";
  EXPECT_NE(ground->gpu().vao, 0u) << "the large mesh is drawn from its own GPU copy";
  EXPECT_EQ(box->gpu().vao, 0u);

  // Blended: drawn back to front, so a pane of another material between two pairs of panes of
  // one material splits them into three calls.
  auto glassA = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"),
                                                   Vector4(0.2f, 0.4f, 1.f, 0.5f));
  auto glassB = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"),
                                                   Vector4(1.f, 1.f, 0.2f, 0.5f));
  auto pane = engine::MeshBuilder::Box({3.f, 2.f, 0.1f});
  const float depths[] = {2.f, 4.f, 6.f, 8.f, 10.f};
  for (float z : depths) Add(pane, z == 6.f ? glassB : glassA, {0, 1, z});
  Draw(true);
  EXPECT_EQ(SceneDraws(), 2 + 3);
  Draw(false);
  EXPECT_EQ(SceneDraws(), 11 + 5);
}

TEST_F(MeshBatchingTest, BatchedFrameMatchesTheFrameDrawnOneMeshAtATime) {
  // Turned, unevenly scaled boxes (their normals need the normal matrix), spinning cars with
  // shadows, blended panes over them, and a large ground: with the world straight and bent.
  auto paint = std::make_shared<engine::Material>(nullptr, Vector4(0.3f, 0.8f, 0.9f, 1.f));
  auto box = engine::MeshBuilder::Box();
  for (int i = 0; i < 12; ++i) {
    engine::MeshRenderer* r = Add(box, paint, {-5.f + (i % 6) * 2.f, 0.6f, 5.f + (i / 6) * 3.f});
    r->transform()->SetEulerAngles({10.f * i, 25.f * i, 5.f * i});
    r->transform()->SetLocalScale({0.6f + 0.1f * i, 1.2f, 0.8f});
  }
  for (int i = 0; i < 6; ++i) {
    auto* car = world_.Create("Car");
    engine::CarModelBuilder::Build(*car, static_cast<engine::CarBodyType>(1 + i % 4),
                                   engine::CarModelBuilder::PaintColor(i + 1));
    car->transform()->SetPosition({-5.f + 2.f * i, 0, -2.f + (i % 2) * 2.5f});
    car->transform()->SetEulerAngles({0, 40.f * i, 0});
    car->transform()->SetLocalScale(Vector3(0.45f));
    car->transform()->Find("WheelFL")->SetLocalEulerAngles({33.f * i, 0, 0});
  }
  auto glass = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"),
                                                  Vector4(1.f, 0.5f, 0.8f, 0.4f));
  for (int i = 0; i < 3; ++i) Add(engine::MeshBuilder::Box({2.f, 1.5f, 0.1f}), glass, {-3.f + 3.f * i, 1.f, 1.f + i});
  Add(Grid(40), std::make_shared<engine::Material>(), {0, 0, 4});

  for (float bend : {0.f, 1.f}) {
    SCOPED_TRACE(bend);
    engine::WorldBend::SetHorizontalAmount(bend);
    engine::WorldBend::SetOffset(-2.f);
    const Image batched = Draw(true);
    const int batchedDraws = SceneDraws();
    const Image single = Draw(false);
    EXPECT_LT(batchedDraws * 5, SceneDraws()) << "the frames compared were drawn differently";
    const Difference d = Compare(batched, single);
    EXPECT_LE(d.maxChannel, kMaxChannelDifference);
    EXPECT_LE(d.pixels, static_cast<long>(kMaxDifferingShare * kBatchW * kBatchH));
    // The frame shows the scene, not just the background.
    long background = 0;
    for (int y = 0; y < kBatchH; y += 4) {
      for (int x = 0; x < kBatchW; x += 4) background += batched.At(x, y).z > 0.28f && batched.At(x, y).x < 0.12f;
    }
    EXPECT_LT(background, (kBatchW / 4) * (kBatchH / 4) / 2);
  }
}

TEST_F(MeshBatchingTest, AStillBatchIsDrawnAgainAndAChangedOneIsWrittenAnew) {
  auto red = std::make_shared<engine::Material>(nullptr, Vector4(1.f, 0.2f, 0.2f, 1.f));
  auto blue = std::make_shared<engine::Material>(nullptr, Vector4(0.2f, 0.3f, 1.f, 1.f));
  auto redBox = engine::MeshBuilder::Box(), blueBox = engine::MeshBuilder::Box();
  const int n = static_cast<int>(redBox->vertices().size());
  std::vector<engine::MeshRenderer*> blues;
  for (int i = 0; i < 8; ++i) {
    Add(redBox, red, {-6.f + 1.6f * i, 0.5f, 0.f});
    blues.push_back(Add(blueBox, blue, {-6.f + 1.6f * i, 0.5f, 4.f}));
  }
  Draw(true);
  EXPECT_EQ(renderer_->lastFrame().batchedVertices, 16 * n);
  auto written = [&](int frames) {
    int sum = 0;
    for (int i = 0; i < frames; ++i) sum += (Draw(true), renderer_->lastFrame().batchedVertices);
    return sum;
  };
  EXPECT_EQ(written(4), 0) << "nothing moved: both batches drawn as they stand";
  EXPECT_EQ(SceneDraws(), 2);

  // A box that moves leaves its batch: the seven still ones are written once, it draws alone.
  for (int i = 0; i < 4; ++i) {
    blues[3]->transform()->SetPosition({0.f, 2.f, 6.f + 0.5f * i});
    EXPECT_EQ(written(1), i == 0 ? 7 * n : 0) << "frame " << i << " of the move";
  }
  EXPECT_EQ(SceneDraws(), 3);
  EXPECT_EQ(written(4), 8 * n) << "once it holds still it joins them again";
  EXPECT_EQ(SceneDraws(), 2);

  // An edited mesh: the batch of the boxes drawn with it is written again.
  for (engine::MeshVertex& v : redBox->vertices()) v.color = engine::Rgba8{40, 255, 40, 255};
  redBox->MarkChanged();
  EXPECT_EQ(written(4), 8 * n) << "written once, when edited";
  const Image batched = Draw(true);
  EXPECT_EQ(SceneDraws(), 2);
  // The batched frame shows the moved box and the recoloured ones, as the unbatched frame does.
  const Difference d = Compare(batched, Draw(false));
  EXPECT_LE(d.maxChannel, kMaxChannelDifference);
  EXPECT_LE(d.pixels, static_cast<long>(kMaxDifferingShare * kBatchW * kBatchH));
}
}  // namespace
