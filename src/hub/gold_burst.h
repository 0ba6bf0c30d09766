#pragma once
// The coins of the gold effect: each time its object is switched on, a handful of spinning coins
// is thrown up from it, falls back and shrinks away within `life` seconds of game time. The coins
// are made once and reused, so a pooled effect costs nothing per lap.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/material.h"

namespace Rovanta {

class GoldBurst : public engine::Component {
 public:
  static constexpr int kCoins = 12;
  float life = 1.8f;       // seconds until the last coin is gone
  float gravity = 30.f;    // world units per second squared
  engine::MeshPtr coinMesh;
  engine::MaterialPtr coinMaterial;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Seconds since the burst began.
  float age() const { return age_; }

 private:
  struct Coin {
    engine::Ref<engine::Transform> transform;
    engine::Vector3 velocity{0.f};
    engine::Vector3 spinAxis{0.f, 0.f, 1.f};
    float spinSpeed = 0.f;  // degrees per second
    // The turn of one frame, kept for the frame length it was made for: fixed steps (and a
    // steady frame rate) reuse it instead of taking a sine and a cosine per coin and frame.
    float spinDt = -1.f;
    engine::Quaternion spinStep = engine::QuaternionIdentity();
  };
  std::vector<Coin> coins_;
  float age_ = 0.f;
};

}  // namespace Rovanta
