// Budgets of the physics layer: 200 dynamic bodies settling on a plane (< 1.5 ms a step) and one
// four-wheel car driving (< 50 us a step). Each iteration is one physics step.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

void Ground() {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
}

// Two layers of 100 boxes, the upper one offset so that the boxes land on edges and tumble.
void Boxes() {
  Ground();
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < 100; ++i) {
      GameObject* box = GameObject::Create("Box");
      const float offset = layer * 0.5f;
      box->transform()->SetPosition(
          {(i % 10) * 1.5f + offset, 1.f + layer * 1.6f, (i / 10) * 1.5f + offset});
      box->transform()->SetRotation(engine::Euler(layer * 20.f, i * 7.f, 0.f));
      box->AddComponent<engine::BoxCollider>();
      box->AddComponent<engine::Rigidbody>();
    }
  }
}

engine::WheelVehicle* Car() {
  Ground();
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({0, 1, -150});
  car->AddComponent<engine::Rigidbody>()->SetMass(800.f);
  GameObject::Create("Hull", car->transform())
      ->AddComponent<engine::BoxCollider>()
      ->SetSize({1.8f, 0.6f, 4.f});
  auto* vehicle = car->AddComponent<engine::WheelVehicle>();
  for (Vector3 corner : {Vector3(-0.9f, -0.3f, 1.4f), Vector3(0.9f, -0.3f, 1.4f),
                         Vector3(-0.9f, -0.3f, -1.4f), Vector3(0.9f, -0.3f, -1.4f)}) {
    GameObject* wheel = GameObject::Create("Wheel", car->transform());
    wheel->transform()->SetLocalPosition(corner);
    wheel->AddComponent<engine::WheelCollider>()->radius = 0.4f;
    GameObject* mesh = GameObject::Create("WheelMesh", car->transform());
    vehicle->wheelMeshes.emplace_back(mesh->transform());
  }
  vehicle->maxSpeed = 20.f;
  vehicle->Move(0.2f, 1.f, 1.f, 0.f);
  return vehicle;
}

// Runs `steps` physics steps of a freshly built world per round, rebuilding it untimed.
template <typename Build>
void StepWorlds(benchmark::State& state, int steps, Build build) {
  auto world = std::make_unique<engine::Engine>();
  build();
  int taken = 0;
  for (auto _ : state) {
    engine::PhysicsSystem::Current().FixedStep(kStep);
    if (++taken == steps) {
      state.PauseTiming();
      world.reset();
      world = std::make_unique<engine::Engine>();
      build();
      taken = 0;
      state.ResumeTiming();
    }
  }
}

void BM_TwoHundredBodiesSettling(benchmark::State& state) {
  // The first three seconds: the fall, the impacts and the settling.
  StepWorlds(state, 150, Boxes);
}
BENCHMARK(BM_TwoHundredBodiesSettling)->Unit(benchmark::kMillisecond);

void BM_OneVehicleStep(benchmark::State& state) {
  StepWorlds(state, 500, [] { Car(); });
}
BENCHMARK(BM_OneVehicleStep)->Unit(benchmark::kMicrosecond);

// A level of 1000 static pieces three deep under their floors, with a car on it: what every
// static collider costs a step when nothing moves.
void BM_StaticLevelWithACar(benchmark::State& state) {
  StepWorlds(state, 500, [] {
    Car();
    for (int floor = 0; floor < 10; ++floor) {
      GameObject* root = GameObject::Create("Floor");
      root->transform()->SetPosition({0, 0, floor * 100.f});
      for (int row = 0; row < 10; ++row) {
        GameObject* strip = GameObject::Create("Row", root->transform());
        strip->transform()->SetLocalPosition({0, 0, row * 10.f});
        for (int i = 0; i < 10; ++i) {
          GameObject* piece = GameObject::Create("Piece", strip->transform());
          piece->transform()->SetLocalPosition({20.f + i * 3.f, 0.5f, 0});
          piece->AddComponent<engine::BoxCollider>();
        }
      }
    }
  });
}
BENCHMARK(BM_StaticLevelWithACar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
