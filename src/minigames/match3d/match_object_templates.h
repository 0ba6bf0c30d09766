#pragma once
// The templates of the match objects: twenty small car models, every kind a different pairing of
// body type and paint, each on the picking layer with a rigid body, a box collider and its
// TouchMove.

#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/render/car_model_builder.h"
#include "minigames/match3d/obj_type.h"

namespace Match3D {

class MatchObjectTemplates {
 public:
  static constexpr int kCount = 20;
  // Layer 11, "MatchObject": what the picking ray sees.
  static constexpr int kLayer = 11;
  // The car models' scale on the table.
  static constexpr float kModelScale = 0.6f;

  // One template per kind, Car_001 first.
  static std::vector<engine::Prefab> All();
  static engine::Prefab Make(ObjType kind);

  // Four body types and five paints: the kinds 1 to 20 run through all twenty pairings, so no
  // two kinds look alike and any five kinds in a row show every paint.
  static engine::CarBodyType BodyOf(ObjType kind);
  static engine::Vector4 PaintOf(ObjType kind);
  // The collider's size: the model's outline at kModelScale.
  static engine::Vector3 SizeOf(ObjType kind);
};

}  // namespace Match3D
