/*
 * Sets the scene up in two stages: view, level settings, music and table at once, then templates,
 * panel and game manager in a queued load step. The table's parts carry over to the second stage,
 * which packs them with the panel and the levels into the definition the manager is created from.
 */
#include "minigames/match3d/match3d_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/panel_builder.h"
#include "minigames/match3d/game_manager.h"
#include "minigames/match3d/match_levels.h"
#include "minigames/match3d/match_object_templates.h"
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
  // Pitched 80 degrees down from height 30, the centre of the view meets the table top 30 / tan 80
  // = 5.3 further on, at z of about 0.3, near the table's middle.
  cameraObject->transform()->SetPosition(Match3DScene::kCameraPosition);
  cameraObject->transform()->SetEulerAngles(Vector3(Match3DScene::kCameraPitch, 0.f, 0.f));

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, -35.f, 0.f));
}

void BuildGame(const TableBuilder::Parts& table, MatchLevels levels) {
  GameObject::Create("PrefabManager")->AddComponent<PrefabManager>()->m_ListGoItems =
      MatchObjectTemplates::All();

  engine::Canvas* canvas = engine::Canvas::CreateRoot("Match3DCanvas");
  UIMatch3D* panel = minigames::BuildPanel<UIMatch3D>(Match3DScene::kPanelLayout, canvas->transform());

  GameManagerDef def;
  def.dragPoint = table.dragPoint;
  def.objects = table.objects;
  def.targetOne = table.targetOne;
  def.targetTwo = table.targetTwo;
  def.flightPoints = table.flightPoints;
  def.burst = table.burst;
  def.panel = panel;
  def.levels = std::move(levels);
  GameObject::Create("GameManager")->AddComponent<GameManager>(std::move(def));
}

}  // namespace

void Match3DScene::Build(engine::SceneBuild& build) {
  BuildView();
  std::string error;
  std::optional<MatchLevels> levels =
      MatchLevels::Load(static_cast<int>(MatchObjectTemplates::All().size()), &error);
  // Without levels the build stops with just the camera and light made: no music, no table and no
  // game step queued.
  if (!levels) {
    minigames::LevelLoadFailure::Leave(error);
    return;
  }
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kMatch3DMusic);
  auto table = std::make_shared<TableBuilder::Parts>(TableBuilder::Build());
  // The step holds the parts and the levels itself, as Build's locals end with the call. Being
  // mutable lets it move the levels on, so it is good for one run.
  build.Step([table, levels = std::move(*levels)]() mutable { BuildGame(*table, std::move(levels)); });
}

}  // namespace Match3D
