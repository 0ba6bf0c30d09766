#pragma once
// The world every mini-game test plays in: a fresh engine with the hub, the loading scene and
// one real mini-game scene registered (the other games of the rotation load as empty scenes), a
// player's hand, and the ways in: the scene on its own, or the hub's rotation at a position
// through the loading scene. A game's test world derives from it and adds that game's parts and
// where its player aims.

#include <cstdint>
#include <functional>
#include <string>

#include "economy/event_mgr.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/scene_list.h"
#include "support/player_hand.h"
#include "support/result_popup.h"

namespace testsupport {

// `Scene` is the game's scene class: its kBuildIndex and Build.
template <typename Scene>
class MiniGameWorld : public PlayerHand {
 public:
  static constexpr float kFrame = engine::TestWorld::kFrame;
  static constexpr int kBuildIndex = Scene::kBuildIndex;

  explicit MiniGameWorld(uint32_t seed = 12345) : world(seed) {
    ISOnclickUI::IsOverUI = false;
    Rovanta::ProjectMgr::IsRevive = false;
    Rovanta::HubScene::isClearTestData = false;
    minigames::RegisterScenes({
        {minigames::SceneIndex(Rovanta::MiniGame::Main), Rovanta::HubScene::Build},
        {kBuildIndex, Scene::Build},
        {minigames::SceneIndex(Rovanta::MiniGame::Loading), Rovanta::LoadingScene::Build},
    });
  }
  ~MiniGameWorld() { Rovanta::EventMgr::instance.reset(); }

  // The game's scene on its own, run for `frames` frames.
  void LoadScene(int frames = 1) {
    engine::SceneManager::LoadSceneImmediate(kBuildIndex);
    world.Frames(frames);
  }

  // The hub first, then the rotation at `position` through the loading scene, as the hub's
  // mini-game button does, until the game's scene is active and `ready` holds (then one frame
  // more when `settle`). `prepare` runs on the hub before the rotation starts. False if the
  // game did not come up.
  bool LoadThroughHub(int position, const std::function<bool()>& ready,
                      const std::function<void()>& prepare = {}, bool settle = true) {
    engine::SceneManager::LoadSceneImmediate(minigames::SceneIndex(Rovanta::MiniGame::Main));
    world.Frame();
    if (!Rovanta::ProjectMgr::instance) return false;
    if (prepare) prepare();
    driver().MiniGameIndex = position;
    driver().LoadLoadingScene();
    if (!RunUntil([&] { return ActiveScene() == kBuildIndex && ready(); }, 20.f)) return false;
    if (settle) world.Frame();
    return true;
  }

  static Rovanta::ProjectMgr& driver() { return *Rovanta::ProjectMgr::instance; }
  static int ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
  }
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
  static int PopupCount() { return testsupport::PopupCount(); }
  static engine::GameObject* Popup(const std::string& path) { return testsupport::Popup(path); }

  // Runs frames until `done` holds (checked after each frame); false if it did not within
  // `maxSeconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      if (done()) return true;
    }
    return false;
  }

  engine::TestWorld world;
};

}  // namespace testsupport
