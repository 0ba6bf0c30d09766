#include "minigames/match3d/match3d_scene.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "hub_ui/is_onclick_ui.h"
#include "minigames/match3d/game_manager.h"
#include "minigames/match3d/match_object_templates.h"
#include "minigames/match3d/match_panel_layout.h"
#include "minigames/match3d/prefab_manager.h"
#include "minigames/match3d/table_builder.h"
#include "minigames/match3d/ui_match3d.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace Match3D {

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

void BuildView() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(Match3DScene::kFieldOfView);
  camera->backgroundColor = Vector4(0.3f, 0.34f, 0.5f, 1.f);
  camera->farClipPlane = 200.f;
  cameraObject->transform()->SetPosition(Match3DScene::kCameraPosition);
  cameraObject->transform()->SetEulerAngles(Vector3(Match3DScene::kCameraPitch, 0.f, 0.f));

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, -35.f, 0.f));
}

void BuildGame(const TableBuilder::Parts& table) {
  // The pointer-over-UI flag the tap to start reads.
  GameObject::Create("ISOnclickUI")->AddComponent<ISOnclickUI>();

  GameObject::Create("PrefabManager")->AddComponent<PrefabManager>()->m_ListGoItems =
      MatchObjectTemplates::All();

  engine::Canvas* canvas = engine::Canvas::CreateRoot("Match3DCanvas");
  UIMatch3D* panel = MatchPanelLayout::Build(canvas->transform());

  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  manager->m_tranTarget = table.dragPoint;
  manager->m_goParent = table.objects;
  manager->TargetOne = table.targetOne;
  manager->TargetTwo = table.targetTwo;
  manager->m_pos = table.flightPoints;
  manager->m_particleSystem = table.burst;
  manager->m_uiMatch3D = panel;
}

}  // namespace

void Match3DScene::Build(engine::SceneBuild& build) {
  BuildView();
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kMatch3DMusic);
  auto table = std::make_shared<TableBuilder::Parts>(TableBuilder::Build());
  build.Step([table] { BuildGame(*table); });
}

}  // namespace Match3D
