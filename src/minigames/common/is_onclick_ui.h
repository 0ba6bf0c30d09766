#pragma once
// Keeps the global flag IsOverUI: whether the current press began on a user-interface element,
// so that the mini-games do not take a tap on a button for game input.

#include "engine/core/component.h"

class ISOnclickUI : public engine::Component {
 public:
  // Set at the start of each press while an ISOnclickUI is active; kept between presses.
  static inline bool IsOverUI = false;

  void Awake() override;
  void Update() override;
};
