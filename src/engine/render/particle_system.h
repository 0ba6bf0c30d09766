#pragma once
// A CPU particle effect: emission over time and in bursts, lifetimes, gravity, colour and size
// over each particle's life, simulated on scaled or real time. Play / Stop / Pause / Clear /
// Simulate act on the system and, when asked, on the systems of its children.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Range {
    float min = 1.f, max = 1.f;
  };
  struct Burst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
  };
  enum class Shape { Cone, Sphere };

  struct Particle {
    Vector3 position{0.f};
    Vector3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    float spin = 0.f;  // radians
    float spinSpeed = 0.f;
  };

  // Cycle length in seconds; a looping system starts a new cycle at its end.
  float duration = 1.f;
  bool looping = false;
  bool playOnAwake = true;
  // Seconds of real time rather than of scaled time.
  bool useUnscaledTime = false;
  // Particles keep their world position when the emitter moves (else they follow it).
  bool worldSpace = true;
  int maxParticles = 200;

  Range startLifetime{0.6f, 1.1f};
  Range startSpeed{2.f, 5.f};
  Range startSize{0.25f, 0.5f};
  Range startSpin{0.f, 0.f};  // radians per second
  Vector4 startColor{1.f};
  // Colour and size factor a particle reaches at the end of its life (linear over the life).
  Vector4 endColor{1.f, 1.f, 1.f, 0.f};
  float endSizeFactor = 1.f;
  // World units per second squared, downwards.
  float gravity = 0.f;
  // Share of speed lost per second.
  float drag = 0.f;

  float rateOverTime = 0.f;
  std::vector<Burst> bursts;
  Shape shape = Shape::Cone;
  // Cone axis in the object's local space.
  Vector3 direction{0.f, 1.f, 0.f};
  float coneAngle = 25.f;
  float radius = 0.1f;

  // Drawn with this material ("Particles/Alpha Blended" with a soft dot when empty).
  MaterialPtr material;

  void Play(bool withChildren = true);
  // Stops emitting; `clear` also removes the live particles at once.
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Advances by t seconds now, then leaves the system paused (the frame loop stops advancing
  // it): calling it every frame drives the system by hand. restart starts over from time 0.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Emits now, whatever the state.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // World matrix particles are drawn with (identity in world space).
  glm::mat4 particleToWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <typename F>
  void ForTree(bool withChildren, F&& f);
  void Advance(float dt);
  void Step(float dt);
  void SpawnOne();
  float Random01();
  float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }

  std::vector<Particle> particles_;
  float time_ = 0.f;
  float emitAccumulator_ = 0.f;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  uint32_t rng_ = 0;
};

}  // namespace engine
