#pragma once
// A fresh engine for one test: its own world, a seeded random generator and stores open in a
// temporary data folder, driven frame by frame through the real loop at a fixed 1/60 s.

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

class TestWorld {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  explicit TestWorld(uint32_t seed = 12345);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Engine& engine() { return engine_; }
  // A temporary folder that exists for the life of the world.
  const std::filesystem::path& dataDir() const { return dataDir_; }

  GameObject* Create(std::string name, Transform* parent = nullptr) {
    return GameObject::Create(std::move(name), parent);
  }
  void Frame(float dt = kFrame) { engine_.RunFrame(dt); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(dt);
  }
  // Runs whole frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds, float dt = kFrame);

 private:
  Engine engine_;
  std::filesystem::path dataDir_;
};

}  // namespace engine
