#pragma once
// Makes its object the event system's selected object each time it is enabled.

#include "engine/core/component.h"

class GetFocusOnEnable : public engine::Component {
 public:
  void OnEnable() override;
};
