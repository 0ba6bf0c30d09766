#pragma once
// A traffic car's horn: while the race runs, it sounds when the player's car comes within 5
// world units. Each car honks once; the gap only lets a car that stays near honk again.

#include "engine/core/component.h"

class EnemyAudio : public engine::Component {
 public:
  static constexpr float kRadius = 5.f;
  static constexpr float kVolume = 0.35f;

  float _minTimeToAllowNewAd = 300.f;
  float _timeLastAdFinished = 0.f;

  void Update() override;

 private:
  bool honked_ = false;
};
