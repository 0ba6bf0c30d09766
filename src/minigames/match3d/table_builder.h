#pragma once
// Builds the match table in the scene: the table top with its raised edges, the tray with the
// drop zone and its two slots, the way points of a pair's flight, the burst effect, the drag
// point and the parent of the objects.

#include <array>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Match3D {

class TableBuilder {
 public:
  // The table top is the plane y = 0 and its inside reaches x within +-kInnerHalfWidth and z
  // from kInnerNearZ to kInnerFarZ: a little more than the region between the camera's screen
  // corners at depth 25, which objects never leave, so that they always lie on the table.
  static constexpr float kInnerHalfWidth = 7.f;
  static constexpr float kInnerNearZ = -12.6f;
  static constexpr float kInnerFarZ = 11.6f;
  static constexpr float kEdgeHeight = 1.2f;
  // The tray across the near end: the drop zone with two slots side by side.
  static constexpr float kTrayCentreZ = -10.25f;
  // The rail between the table and the tray.
  static constexpr float kRailZ = -7.8f;
  static constexpr float kSlotX = 2.6f;
  static constexpr float kSlotRestHeight = 0.9f;
  // The drop zone reaches from the tray up past the drag height.
  static inline const engine::Vector3 kDropZoneSize{12.8f, 7.f, 4.2f};

  // What the managers are wired to.
  struct Parts {
    engine::Ref<engine::Transform> dragPoint;
    engine::Ref<engine::Transform> objects;
    engine::Ref<engine::Transform> targetOne;
    engine::Ref<engine::Transform> targetTwo;
    std::array<engine::Ref<engine::Transform>, 4> flightPoints;
    engine::Ref<engine::GameObject> burst;
  };

  static Parts Build();

 private:
  static void BuildFloor();
  static void BuildTable();
  static engine::GameObject* BuildTray();
  static engine::GameObject* BuildBurst(const engine::Vector3& at);
};

}  // namespace Match3D
