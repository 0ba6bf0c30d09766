#pragma once
// A link button: its click opens openURL in the system's browser.

#include <string>

#include "engine/core/component.h"

class ButtonOnClick : public engine::Component {
 public:
  std::string openURL;

  // Bound to the button's click.
  void OnClick();
};
