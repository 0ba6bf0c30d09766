#pragma once
// Worlds for the popups and the roulette: the real hub, loading scene and app driver, an ads
// bridge, the popup's template, and taps through the real input system and event system.
// Mini-game scenes are played by ContractGame, which keeps the mini-games' side of the contract
// through the mini-game host, as every mini-game does (freeze on return, resume on stay, one end
// report).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "economy/gold_string_util.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/hub_world.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/pop_up_type.h"
#include "hub_ui/popup_layout.h"
#include "hub_ui/ui_result_ctrl.h"
#include "services/sdk_mgr.h"

namespace popuptest {

using Rovanta::PopUpType;
using Rovanta::ProjectMgr;

// A mini-game as the hub sees it: it plays until `playSeconds` of game time have passed, then
// reports `outcome` once; its return button freezes it and asks for the return page; it
// resumes when the player chooses to stay.
class ContractGame : public engine::Component {
 public:
  static inline PopUpType outcome = PopUpType::Fail;
  static inline float playSeconds = 1e9f;
  static inline int started = 0;  // games built so far, reloads included

  float played = 0;
  bool ended = false;

  void Awake() override {
    ++started;
    minigames::MiniGameHost::Get().BeginGame();
  }
  void Update() override {
    minigames::MiniGameHost::Get().TakeStay();
    if (ended) return;
    played += engine::Time::deltaTime();
    if (played >= playSeconds) End(outcome);
  }
  void PressReturn() { minigames::MiniGameHost::Get().OpenReturnPage(); }
  void End(PopUpType type) {
    if (ended) return;
    ended = true;
    minigames::MiniGameHost::Get().ReportEnd(type == PopUpType::Win);
  }
};

// The centre of a UI element in screen pixels.
inline engine::Vector2 CentreOf(engine::GameObject* object) {
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  if (!rect) return engine::Vector2(-1.f);
  const std::array<engine::Vector3, 4> c = rect->worldCorners();
  return engine::Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

// Whether the topmost element at the object's centre is the object or one of its children: a
// finger aimed at it reaches it.
inline bool ReachableAtCentre(engine::GameObject* object) {
  engine::GameObject* top = engine::EventSystem::current()->RaycastTop(CentreOf(object));
  for (engine::Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject() == object) return true;
  }
  return false;
}

// Pushes a press and a release at the element's centre, one frame each, as a finger does.
// False when the element is missing or inactive (nothing is pushed then).
inline bool Tap(engine::TestWorld& world, engine::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  const engine::Vector2 at = CentreOf(object);
  engine::InputSystem::Get().PushPointerDown(0, at);
  world.Frame();
  engine::InputSystem::Get().PushPointerUp(0, at);
  world.Frame();
  return true;
}

// Two quick taps that both land within one frame (a double tap on a slow frame): press, release,
// press, release at each element's centre in turn, then the one frame.
inline void TapsInOneFrame(engine::TestWorld& world,
                           const std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* object : objects) {
    if (!object) continue;
    const engine::Vector2 at = CentreOf(object);
    engine::InputSystem::Get().PushPointerDown(0, at);
    engine::InputSystem::Get().PushPointerUp(0, at);
  }
  world.Frame();
}

inline engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

inline std::string TextOf(engine::GameObject* root, const std::string& path) {
  engine::GameObject* object = Child(root, path);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : "<no text at " + path + ">";
}

// Every button under root (inactive pages included, shown one by one) is a big touch target
// inside the canvas that a finger reaches at its centre, and every label is readable.
inline void ExpectPlayerFriendly(engine::GameObject* root, const std::vector<std::string>& pages,
                                 engine::TestWorld& world) {
  constexpr float kMinTarget = 120.f;  // canvas units: about 9 mm on a phone
  constexpr int kMinFont = 40;
  auto check = [&](engine::GameObject* shown) {
    for (engine::Button* button : shown->GetComponentsInChildren<engine::Button>()) {
      auto* rect = static_cast<engine::RectTransform*>(button->transform());
      const std::array<engine::Vector3, 4> c = rect->worldCorners();
      const std::string name = button->gameObject()->name();
      EXPECT_GE(c[2].x - c[0].x, kMinTarget) << name;
      EXPECT_GE(c[2].y - c[0].y, kMinTarget) << name;
      EXPECT_GE(c[0].x, 0.f) << name;
      EXPECT_GE(c[0].y, 0.f) << name;
      EXPECT_LE(c[2].x, engine::Canvas::kReferenceWidth) << name;
      EXPECT_LE(c[2].y, engine::Canvas::kReferenceHeight) << name;
      EXPECT_TRUE(ReachableAtCentre(button->gameObject())) << name << " is covered";
    }
    // At the size it is drawn at: best fit may shrink a long line.
    engine::FontAtlas* font = engine::FontAtlas::Default();
    for (engine::Text* text : shown->GetComponentsInChildren<engine::Text>()) {
      const float drawn =
          font ? engine::TextLayout::FittedSize(*font, *text, text->rectTransform()->rect().size())
               : static_cast<float>(text->fontSize());
      EXPECT_GE(drawn, kMinFont) << text->gameObject()->name() << " \"" << text->text() << "\"";
    }
  };
  world.Frame();
  if (pages.empty()) check(root);
  for (const std::string& path : pages) {
    engine::GameObject* page = Child(root, path);
    ASSERT_NE(page, nullptr) << path;
    page->SetActive(true);
    world.Frame();
    check(page);
    page->SetActive(false);
  }
}

// The real hub and loading scenes, the popup's template, an ads bridge that grants rewarded
// videos at once, and the five mini-game scenes played by ContractGame.
class RunWorld {
 public:
  RunWorld() {
    Rovanta::PopupLayout::RegisterPrefabs();
    ContractGame::outcome = PopUpType::Fail;
    ContractGame::playSeconds = 1e9f;
    ContractGame::started = 0;
    for (int scene = 1; scene <= 5; ++scene) {
      engine::SceneManager::Register(
          scene, "Game" + std::to_string(scene), [](engine::SceneBuild&) {
            engine::GameObject::Create("Game")->AddComponent<ContractGame>();
          });
    }
  }

  // The hub as at start-up with `cars` owned, then a run at `position` (its mini-game loaded).
  // The rank-4 car at level 0 earns 12000 gold a second.
  void StartAt(int position, const std::vector<int>& cars = {3}) {
    hub.Own(cars);
    hub.Guide(3);
    hub.LoadHub();
    hub.world.Frame();
    if (!Rovanta::SdkMgr::instance) {
      engine::GameObject::Create("SdkMgr")->AddComponent<Rovanta::SdkMgr>();
    }
    driver().MiniGameIndex = position;
    engine::SceneManager::LoadSceneImmediate(driver().GetCurSceneID());
    hub.world.Frame();
  }

  ProjectMgr& driver() { return hub.driver(); }
  Rovanta::SdkMgr& sdk() { return *Rovanta::SdkMgr::instance; }
  ContractGame* game() { return engine::FindObjectOfType<ContractGame>(); }
  int scene() { return engine::SceneManager::GetActiveScene()->buildIndex(); }

  std::vector<Rovanta::UIResultCtrl*> popups() {
    return engine::FindObjectsOfType<Rovanta::UIResultCtrl>(true);
  }
  // The one popup on screen (nullptr unless exactly one exists).
  engine::GameObject* popup() {
    auto all = popups();
    return all.size() == 1 ? all[0]->gameObject() : nullptr;
  }
  engine::GameObject* page(const std::string& path) { return Child(popup(), path); }
  bool Tap(const std::string& path) { return popuptest::Tap(hub.world, page(path)); }
  bool PageShown(const std::string& name) {
    engine::GameObject* p = page(name);
    return p && p->activeInHierarchy();
  }

  // The run's income for a position as the tables price it.
  std::string Income(int position) {
    return Rovanta::GoldStringUtil::NumberStringMulti(
        driver().GetCarSecondProfit(), hubtest::HubWorld::tables().GetLevelProfitBylv(position));
  }

  bool RunUntilScene(int index, float maxSeconds = 10) {
    return hub.RunUntil([&] { return scene() == index; }, maxSeconds);
  }

  hubtest::HubWorld hub;
};

}  // namespace popuptest
