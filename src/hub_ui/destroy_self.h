#pragma once
// Removes its object lifeTime seconds after it first became active.

#include "engine/core/component.h"

class DestroySelf : public engine::Component {
 public:
  float lifeTime = 1.5f;

  void Start() override;
};
