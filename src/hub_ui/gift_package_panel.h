#pragma once
// A gift-package popup that shows and hides itself.

#include "engine/core/component.h"

class GiftPackagePanel : public engine::Component {
 public:
  void Show();
  void Hide();
  void ButtonClose();
};
