#pragma once
// Base of the mini-game panels: Show and Hide switch the panel's object on and off. Panels
// override both and call the base.

#include "engine/core/component.h"

class UIManager : public engine::Component {
 public:
  // `direct` is for the panels' own transitions; the base does not read it.
  virtual void Show(bool direct);
  virtual void Hide(bool direct);
};
