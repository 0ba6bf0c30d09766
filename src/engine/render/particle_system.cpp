/*
 * Runs a particle effect on the CPU. Each frame Update passes the elapsed time to Advance, which
 * cuts it into short steps; a step ages and moves the live particles, then emits new ones from
 * bursts and the steady rate. Three flags steer this: playing means there is still work, emitting
 * means new particles may appear, and paused freezes both. The control calls change these flags,
 * for one system or its whole subtree, and Simulate drives the same steps by hand.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"
#include "engine/time/time.h"

namespace engine {
namespace {
constexpr float kMaxStep = 1.f / 30.f;  // long advances are split so bursts and drag stay right
}  // namespace

template <typename F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  // The system itself comes first, then its descendants depth first. Objects without a particle
  // system are still searched below. The callback runs during the walk, so it must not add or
  // remove children.
  f(*this);
  if (!withChildren) return;
  // Walks the hierarchy without collecting into a list: Simulate may run every frame.
  auto visit = [&](auto&& self, Transform* t) -> void {
    for (Transform* child : t->children()) {
      if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) f(*ps);
      self(self, child);
    }
  };
  visit(visit, transform());
}

void ParticleSystem::Awake() {
  // The lowest bit is forced on because xorshift can never leave zero. Seeding from the instance
  // id lets systems differ from one another.
  rng_ = static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
  particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  RenderWorld::Add(RenderWorld::Get().particleSystems, this);
  // This happens on every enable, not just the first, so switching the object off and on restarts
  // the effect. Without playOnAwake the earlier particles and flags are kept.
  if (playOnAwake) {
    particles_.clear();
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    playing_ = emitting_ = true;
    paused_ = false;
  }
}

void ParticleSystem::OnDisable() {
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->particleSystems, this);
}

void ParticleSystem::Update() {
  if (!playing_ || paused_) return;
  Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    // Three cases: a paused system resumes where it was, one still emitting carries on unchanged,
    // and one that has stopped emitting starts a new cycle while its remaining particles live on.
    if (ps.paused_ && ps.playing_) {
      ps.paused_ = false;
      return;
    }
    if (!ps.playing_ || !ps.emitting_) {
      ps.time_ = 0.f;
      ps.emitAccumulator_ = 0.f;
    }
    ps.playing_ = ps.emitting_ = true;
    ps.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForTree(withChildren, [clear](ParticleSystem& ps) {
    ps.emitting_ = false;
    ps.paused_ = false;
    if (clear) ps.particles_.clear();
    // Still counts as playing while particles are left, so Update keeps moving them until Step
    // finds the last one gone.
    ps.playing_ = !ps.particles_.empty();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForTree(withChildren, [t, restart](ParticleSystem& ps) {
    if (restart) {
      ps.particles_.clear();
      ps.time_ = 0.f;
      ps.emitAccumulator_ = 0.f;
      ps.playing_ = ps.emitting_ = true;
    } else if (!ps.playing_) {
      ps.playing_ = ps.emitting_ = true;
    }
    ps.Advance(t);
    // Paused is set after the advance so that Update does not add the frame's time on top.
    ps.paused_ = true;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

glm::mat4 ParticleSystem::particleToWorld() const {
  return worldSpace ? glm::mat4(1.f) : transform()->localToWorldMatrix();
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.f) return;
  while (dt > 0.f) {
    // An advance of 0.05 s becomes one step of about 0.033 and one of about 0.017.
    float step = std::min(dt, kMaxStep);
    Step(step);
    dt -= step;
  }
}

void ParticleSystem::Step(float dt) {
  // Age and move the live particles.
  const float dragFactor = std::max(0.f, 1.f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle instead of shifting the rest, so order is not kept.
      // The index stays put because the moved particle has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.velocity *= dragFactor;
    p.position += p.velocity * dt;
    p.spin += p.spinSpeed * dt;
    ++i;
  }
  if (emitting_) {
    const float t0 = time_, t1 = time_ + dt;
    for (const Burst& b : bursts) {
      // The interval includes its start but not its end, so a burst on the boundary between two
      // steps fires once.
      if (b.time >= t0 && b.time < t1) Emit(b.count);
    }
    emitAccumulator_ += rateOverTime * dt;
    // The fraction is carried over: at 50 per second a 1/30 s step adds 1.67, which spawns one and
    // leaves 0.67 for the next.
    while (emitAccumulator_ >= 1.f) {
      SpawnOne();
      emitAccumulator_ -= 1.f;
    }
    time_ = t1;
    if (time_ >= duration) {
      if (looping && duration > 0.f) {
        // With a duration of 1, a step from 0.99 to 1.023 wraps to 0.023. A burst at time 0 fires
        // in the loop below, and the next step starts at 0.023, so it does not repeat. The check
        // for a positive duration keeps fmod from dividing by zero.
        time_ = std::fmod(time_, duration);
        // Bursts between the cycle start and the remainder fire in the new cycle.
        for (const Burst& b : bursts) {
          if (b.time < time_) Emit(b.count);
        }
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::Random01() {
  // xorshift32: the effect's own stream, so particles never disturb the game's random numbers.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, and dividing by 2^24 gives a value from 0 up to but not
  // including 1.
  return (rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::SpawnOne() {
  // At the limit new particles are dropped; live ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  if (rng_ == 0) rng_ = static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
  Vector3 dir;
  if (shape == Shape::Sphere) {
    // Equal slices of z cover equal areas of a sphere, so a uniform z and angle spread directions
    // evenly.
    float z = Random01() * 2.f - 1.f, a = Random01() * 2.f * kPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    dir = Vector3(r * std::cos(a), r * std::sin(a), z);
  } else {
    // Uniform in a cone around the local axis.
    Vector3 axis = Normalized(direction);
    if (glm::dot(axis, axis) < 0.5f) axis = Vector3(0.f, 1.f, 0.f);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero. u and v then span the plane across the cone.
    Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3(0.f, 1.f, 0.f) : Vector3(1.f, 0.f, 0.f);
    Vector3 u = Normalized(glm::cross(helper, axis)), v = glm::cross(axis, u);
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
    // Drawing the cosine evenly, not the angle, avoids crowding at the axis. For 25 degrees it
    // lies between about 0.906 and 1.
    float c = 1.f - Random01() * (1.f - cosMax), s = std::sqrt(std::max(0.f, 1.f - c * c));
    float a = Random01() * 2.f * kPi;
    dir = axis * c + u * (s * std::cos(a)) + v * (s * std::sin(a));
  }
  Particle p;
  Vector3 offset = dir * (radius * Random01());
  p.velocity = dir * Pick(startSpeed);
  p.lifetime = std::max(Pick(startLifetime), 1e-3f);
  p.size = Pick(startSize);
  p.spinSpeed = Pick(startSpin);
  p.spin = Random01() * 2.f * kPi;
  if (worldSpace) {
    const Transform* t = transform();
    // World-space particles take the emitter's position and rotation once, at birth. Local ones
    // stay untransformed, and particleToWorld places them later.
    Quaternion r = t->rotation();
    p.position = t->position() + r * offset;
    p.velocity = r * p.velocity;
  } else {
    p.position = offset;
  }
  particles_.push_back(p);
}

}  // namespace engine
