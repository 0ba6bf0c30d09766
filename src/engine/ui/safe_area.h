#pragma once
// Keeps a UI element clear of the screen's unsafe edges (a notch, rounded corners, the home
// bar): an element hanging from the top edge moves down by the top inset, one standing on the
// bottom edge moves up by the bottom inset, and one stretched over the whole height gives up
// both. Its canvas reapplies it whenever the screen or the insets change; what the element's
// own code sets meanwhile is kept (only the difference between old and new insets is applied).
// Layouts ask for it with "safeArea": true on the edge groups of a panel.

#include "engine/core/component.h"

namespace engine {

class SafeArea : public Component {
 public:
  // Moves the element by the change of the insets since it last applied them.
  void Apply();
  void OnEnable() override { Apply(); }

 private:
  float appliedTop_ = 0.f, appliedBottom_ = 0.f;
};

}  // namespace engine
