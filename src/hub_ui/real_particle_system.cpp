#include "hub_ui/real_particle_system.h"

#include "engine/time/time.h"

void RealParticleSystem::Awake() {
  if (!mParticle) mParticle = GetComponent<engine::ParticleSystem>();
}

void RealParticleSystem::Update() {
  // Simulating by hand also holds the system off the frame loop's scaled clock.
  if (mParticle) mParticle->Simulate(engine::Time::unscaledDeltaTime(), true, false);
}
