// What batching small meshes costs and saves in the 3D pass.
// BM_MoveHubCarsToWorld: the CPU work batching adds to a hub frame, moving the twenty cars'
// bodies and eighty wheels into world space (about 15k vertices).
// BM_SceneFrame/batching: one frame of the 3D pass through to the end of its GPU work
// (glFinish) on an offscreen GL context, for twenty cars with spinning wheels on a ground, drawn
// batched (1) and one renderer at a time (0): the difference is what the draw calls cost less
// what moving the cars' vertices costs.
//   SDL_VIDEODRIVER=offscreen bench_mesh_batch_bench --benchmark_counters_tabular=true

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/render/gpu_garbage.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace {

struct Part {
  engine::MeshPtr mesh;
  glm::mat4 model;
};

// The hub's cars: bodies of the four types in twenty paints, four wheels each, placed and
// turned around a loop.
std::vector<Part> HubCars() {
  std::vector<Part> parts;
  for (int i = 0; i < 20; ++i) {
    const auto type = static_cast<engine::CarBodyType>(1 + i % 4);
    const glm::mat4 car = glm::rotate(glm::translate(glm::mat4(1.f), glm::vec3(i * 3.f, 0.f, 0.f)),
                                      glm::radians(18.f * i), glm::vec3(0.f, 1.f, 0.f));
    parts.push_back({engine::CarModelBuilder::Body(type, engine::CarModelBuilder::PaintColor(i + 1)), car});
    for (int w = 0; w < 4; ++w) {
      const glm::mat4 wheel = glm::rotate(glm::translate(car, glm::vec3(w % 2 ? 0.8f : -0.8f, 0.3f, w / 2 ? 1.2f : -1.2f)),
                                          glm::radians(40.f * i), glm::vec3(1.f, 0.f, 0.f));
      parts.push_back({engine::CarModelBuilder::Wheel(type), wheel});
    }
  }
  return parts;
}

void BM_MoveHubCarsToWorld(benchmark::State& state) {
  const std::vector<Part> parts = HubCars();
  size_t vertexCount = 0, indexCount = 0;
  for (const Part& p : parts) {
    vertexCount += p.mesh->vertices().size();
    indexCount += p.mesh->indices().size();
  }
  std::vector<engine::MeshVertex> vertices(vertexCount);
  std::vector<uint32_t> indices(indexCount);
  for (auto _ : state) {
    size_t v = 0, i = 0;
    for (const Part& p : parts) {
      engine::MeshBatch::Transform(*p.mesh, p.model, glm::transpose(glm::inverse(glm::mat3(p.model))),
                                   static_cast<uint32_t>(v), vertices.data() + v, indices.data() + i);
      v += p.mesh->vertices().size();
      i += p.mesh->indices().size();
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["vertices"] = static_cast<double>(vertexCount);
  state.counters["ns_per_vertex"] = benchmark::Counter(static_cast<double>(vertexCount) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneFrame(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video (run with SDL_VIDEODRIVER=offscreen)");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no GL context");
    if (window) SDL_DestroyWindow(window);
    return;
  }
  engine::GpuGarbage::BeginContext();
  {
    engine::Engine engine;
    auto& renderer = engine.System<engine::Renderer>();
    std::string error;
    if (!renderer.Initialize(&error)) {
      state.SkipWithError(error.c_str());
    } else {
      renderer.SetDrawableSize(540, 960);
      renderer.SetMeshBatching(state.range(0) != 0);
      auto* cam = engine::GameObject::Create("Camera");
      cam->transform()->SetPosition({0, 30, -22});
      cam->transform()->LookAt({0, 0, 0});
      cam->AddComponent<engine::Camera>();
      engine::GameObject::Create("Sun")->AddComponent<engine::DirectionalLight>();
      engine::GameObject::Create("Ground")->AddComponent<engine::MeshRenderer>(
          engine::MeshBuilder::Plane(80, 80), std::make_shared<engine::Material>());
      for (int i = 0; i < 20; ++i) {
        auto* car = engine::GameObject::Create("Car");
        engine::CarModelBuilder::Build(*car, static_cast<engine::CarBodyType>(1 + i % 4),
                                       engine::CarModelBuilder::PaintColor(i + 1));
        car->transform()->SetPosition({-12.f + 5.f * (i % 5), 0, -8.f + 5.f * (i / 5)});
        car->transform()->SetEulerAngles({0, 18.f * i, 0});
      }
      // The wheels spin, as they do on the hub's track: the cars' batch is written every frame.
      std::vector<engine::Transform*> wheels;
      for (engine::MeshRenderer* r : engine::RenderWorld::Get().meshRenderers) {
        if (r->gameObject()->name().rfind("Wheel", 0) == 0) wheels.push_back(r->transform());
      }
      float spin = 0.f;
      for (int i = 0; i < 5; ++i) engine.RunFrame(1.f / 60.f);
      for (auto _ : state) {
        spin += 7.f;
        for (engine::Transform* w : wheels) w->SetLocalEulerAngles({spin, 0, 0});
        renderer.Render();
        glFinish();
      }
      state.counters["draw_calls"] = renderer.lastFrame().sceneDrawCalls;
      renderer.Shutdown();
    }
  }
  engine::GpuGarbage::EndContext();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

}  // namespace

BENCHMARK(BM_MoveHubCarsToWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
