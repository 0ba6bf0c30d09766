#pragma once
// Drives a particle system on real time, so an effect (the result popup's) keeps playing while
// the game is frozen at time scale 0.

#include "engine/core/component.h"
#include "engine/render/particle_system.h"

class RealParticleSystem : public engine::Component {
 public:
  // The system on this object when not set.
  engine::Ref<engine::ParticleSystem> mParticle;

  void Awake() override;
  void Update() override;
};
