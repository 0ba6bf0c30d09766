// A steady frame allocates nothing in the draw path: once a scene has been drawn, drawing it
// again (3D pass, blob shadows, particles, trails and the UI with text) makes no heap
// allocation. Counted with a replaced global operator new in this test program (not under
// AddressSanitizer, which owns the allocator there).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gl_test_context.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountingAllocations = false;
#else
constexpr bool kCountingAllocations = true;
// The replacement pairs malloc with free itself; the compiler only sees new paired with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

TEST(SteadyFrame, DrawingTheSameSceneAgainAllocatesNothing) {
  if (!kCountingAllocations) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  rendertest::GlTestContext gl(540, 960);
  ASSERT_TRUE(gl.ok()) << gl.error();
  engine::TestWorld world;
  engine::InputSystem::Get().SetScreenSize(540, 960);
  auto& renderer = world.engine().System<engine::Renderer>();
  std::string error;
  ASSERT_TRUE(renderer.Initialize(&error)) << error;
  renderer.SetDrawableSize(540, 960);

  auto* cam = world.Create("Camera");
  cam->transform()->SetPosition({0, 20, -15});
  cam->transform()->LookAt({0, 0, 0});
  cam->AddComponent<engine::Camera>();
  world.Create("Ground")->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Plane(40, 40),
                                                              std::make_shared<engine::Material>());
  for (int i = 0; i < 20; ++i) {
    auto* car = world.Create("Car");
    engine::CarModelBuilder::Build(*car, static_cast<engine::CarBodyType>(1 + i % 4), engine::CarModelBuilder::PaintColor(i + 1));
    car->transform()->SetPosition({-10.f + i, 0, 0});
  }
  auto* fx = world.Create("Fx")->AddComponent<engine::ParticleSystem>();
  fx->looping = true;
  fx->rateOverTime = 50;
  auto* wheel = world.Create("Wheel");
  wheel->AddComponent<engine::TrailRenderer>()->alignment = engine::TrailRenderer::Alignment::Ground;
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  auto* label = engine::GameObject::Create<engine::RectTransform>("Label", canvas->transform());
  auto* text = label->AddComponent<engine::Text>();
  text->SetText("12.5K /S");
  text->SetFontSize(60);
  label->AddComponent<engine::Outline>();
  auto* button = engine::GameObject::Create<engine::RectTransform>("Button", canvas->transform());
  button->AddComponent<engine::Image>()->SetSprite("UI/Button");

  // Warm up: first uploads, glyphs, sprites, particle and trail storage.
  for (int i = 0; i < 30; ++i) {
    wheel->transform()->SetPosition({0, 0, 0.3f * i});
    world.Frame();
  }
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 10; ++i) renderer.Render();
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "heap allocations in 10 frames of drawing";
  // The cars are batched into few calls: drawn one renderer at a time, the same frame has the
  // same triangles in more than twenty calls.
  const engine::Renderer::Stats batched = renderer.lastFrame();
  renderer.SetMeshBatching(false);
  renderer.Render();
  EXPECT_GT(renderer.lastFrame().drawCalls, 20);
  EXPECT_LT(batched.drawCalls, renderer.lastFrame().drawCalls);
  EXPECT_EQ(batched.triangles, renderer.lastFrame().triangles);
  renderer.Shutdown();
}
