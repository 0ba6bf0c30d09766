#pragma once
// Lays out the match game's panel on a portrait canvas: the return button, the level and time
// at the top, the start button, and the hint over the tray, at the child paths UIMatch3D looks
// its fields up by.

namespace engine {
class Transform;
}

class UIMatch3D;

namespace Match3D {

class MatchPanelLayout {
 public:
  // What the level label says when the hub gives no run position.
  static constexpr const char* kStandaloneTitle = "Match 3D";
  static constexpr const char* kHint = "Drag two matching cars onto the pads";

  // The panel object "UIMatch3D" with its children, under `canvas`.
  static UIMatch3D* Build(engine::Transform* canvas);
};

}  // namespace Match3D
