#pragma once
// Switches its object off lifeTime seconds after each enable; a new enable restarts the count.

#include "engine/core/component.h"

class UnEnableSelf : public engine::Component {
 public:
  float lifeTime = 1.5f;

  void OnEnable() override;
  // Deactivates the object.
  void DisableGameObject();
};
