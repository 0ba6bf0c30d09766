#include "minigames/match3d/match_object_templates.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/text_format.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "minigames/match3d/touch_move.h"

namespace Match3D {

namespace {

// Models of the renderer's palette that stay apart at a glance: red, blue, yellow, green, purple.
constexpr std::array<int, 5> kPaintModels = {1, 2, 3, 4, 6};

// Light damping so that a falling heap settles in a second or two instead of rocking.
constexpr float kDrag = 0.1f;
constexpr float kAngularDrag = 0.4f;

int IndexOf(ObjType kind) {
  const int n = static_cast<int>(kind);
  return n >= 1 ? (n - 1) % MatchObjectTemplates::kCount : 0;
}

}  // namespace

engine::CarBodyType MatchObjectTemplates::BodyOf(ObjType kind) {
  return static_cast<engine::CarBodyType>(1 + IndexOf(kind) % 4);
}

engine::Vector4 MatchObjectTemplates::PaintOf(ObjType kind) {
  return engine::CarModelBuilder::PaintColor(kPaintModels[static_cast<size_t>(IndexOf(kind) % 5)]);
}

engine::Vector3 MatchObjectTemplates::SizeOf(ObjType kind) {
  const engine::CarModelBuilder::Dimensions d = engine::CarModelBuilder::Of(BodyOf(kind));
  return engine::Vector3(d.width, d.height, d.length) * kModelScale;
}

engine::Prefab MatchObjectTemplates::Make(ObjType kind) {
  engine::Prefab prefab;
  prefab.name = "Car_" + engine::FormatD3(static_cast<int>(kind));
  prefab.build = [kind](engine::GameObject& root) {
    root.SetLayer(kLayer);
    const engine::Vector3 size = SizeOf(kind);
    // The model stands on its wheels below the object's centre, so that the collider, the
    // centre of mass and every turn of the object sit in the middle of the car.
    engine::GameObject* model = engine::GameObject::Create("Model", root.transform());
    model->transform()->SetLocalPosition(engine::Vector3(0.f, -0.5f * size.y, 0.f));
    model->transform()->SetLocalScale(engine::Vector3(kModelScale));
    engine::CarModelBuilder::Build(*model, BodyOf(kind), PaintOf(kind));

    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetDrag(kDrag);
    body->SetAngularDrag(kAngularDrag);
    root.AddComponent<engine::BoxCollider>()->SetSize(size);
    root.AddComponent<TouchMove>()->m_objType = kind;
  };
  return prefab;
}

std::vector<engine::Prefab> MatchObjectTemplates::All() {
  std::vector<engine::Prefab> all;
  all.reserve(kCount);
  for (int n = 1; n <= kCount; ++n) all.push_back(Make(static_cast<ObjType>(n)));
  return all;
}

}  // namespace Match3D
