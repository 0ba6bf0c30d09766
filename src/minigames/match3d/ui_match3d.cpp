#include "minigames/match3d/ui_match3d.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/panel_fields.h"
#include "minigames/match3d/game_manager.h"

namespace {

using minigames::FindIfEmpty;
using minigames::SetActive;

using Match3D::GameManager;
using Match3D::GameState;
using minigames::MiniGameHost;

constexpr float kRunningTimeScale = 1.f;

}  // namespace

std::string UIMatch3D::FormatTime(int remaining) {
  const int r = std::max(remaining, 0);
  const int minutes = r / 60;
  const int seconds = r % 60;
  const std::string m = r >= 600 ? std::to_string(minutes) : "0" + std::to_string(minutes);
  const std::string s = seconds > 9 ? std::to_string(seconds) : "0" + std::to_string(seconds);
  return m + ":" + s;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void UIMatch3D::Start() {
  UIInit();
  InitGameMessage();
}

void UIMatch3D::UIInit() {
  const engine::Transform* root = transform();
  FindSharedFields();
  FindIfEmpty(m_txtGameTime, root, "GameAnchor/TopAnchor/txtGameTime");

  WireSharedButtons();

  SetActive(m_goGameAnchor, true);
  SetActive(m_TopAnchor, false);
  SetActive(m_TipAnchor, false);
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(true);
}

void UIMatch3D::InitGameMessage() {
  const MiniGameHost& host = MiniGameHost::Get();
  if (host.HasHub() && m_txtGameLevel) {
    m_txtGameLevel->SetText("Level " + std::to_string(host.RunPosition()));
  }
}

void UIMatch3D::Show(bool direct) {
  ResetPhase();
  UIInit();
  InitGameMessage();
  UIManager::Show(direct);
}

void UIMatch3D::Hide(bool direct) { UIManager::Hide(direct); }

// ---------------------------------------------------------------------------------------------
// The game

void UIMatch3D::ButtonGameStart() {
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(false);
  BeginPlaying();
  if (GameManager* manager = GameManager::m_Instance) manager->m_gameState = GameState::RunGame;
  SetActive(m_TopAnchor, true);
  if (engine::PlayerPrefs::GetInt(kTipsKey, 0) < 1) {
    ShowTips();
    DelayActoin(kTipsSeconds, [this] { HideTips(); });
  }
  // Every game counts down from its own full time.
  CancelInvoke(kUpdateTime);
  m_timeAdd = 0;
  const auto tick = [this] { UpdateTime(); };
  InvokeRepeating(kUpdateTime, tick, 0.f, 1.f);
}

void UIMatch3D::UpdateTime() {
  const GameManager* manager = GameManager::m_Instance;
  if (!manager) {
    CancelInvoke(kUpdateTime);
    return;
  }
  m_timeAdd += 1;
  const int gameTime = manager->GameTime;
  if (m_txtGameTime) m_txtGameTime->SetText(FormatTime(gameTime - m_timeAdd));
  if (m_timeAdd < gameTime) return;
  CancelInvoke(kUpdateTime);
  // A pair matched before the time ran out counts: when it is the table's last, its removal a
  // moment after 00:00 reports the win, and the time running out reports nothing.
  if (manager->LastPairPending()) return;
  OnGameEnd(false);
  // Alone, the end has already laid out the next table, whose panel stays; after the hub's
  // end report the panel goes.
  const GameManager* after = GameManager::m_Instance;
  if (!after || after->m_gameState == GameState::OverGame) Hide(false);
}

void UIMatch3D::OnGameEnd(bool IsSuccess) {
  EndPlaying();
  engine::Time::SetTimeScale(kRunningTimeScale);
  GameManager* manager = GameManager::m_Instance;

  MiniGameHost& host = MiniGameHost::Get();
  // The hint goes with the first win, and only with a win the player is told of: a report that
  // comes after the game's end (a loss already shown) changes nothing.
  const bool reported = !host.HasHub() || (manager && manager->m_gameState != GameState::OverGame);
  if (IsSuccess && reported && engine::PlayerPrefs::GetInt(kTipsKey, 0) <= 0) {
    engine::PlayerPrefs::SetInt(kTipsKey, 1);
  }
  if (!host.HasHub()) {
    // Alone: the countdown of this game ends with it, and a new table follows at once.
    CancelInvoke(kUpdateTime);
    const int level = GameManager::PlayerLevel();
    if (IsSuccess && level < std::numeric_limits<int>::max()) {
      GameManager::SetPlayerLevel(level + 1);
    }
    if (manager) manager->GameReset();
    return;
  }
  if (!manager || manager->m_gameState == GameState::OverGame) return;
  manager->m_gameState = GameState::OverGame;
  host.ReportEnd(IsSuccess);
  SetActive(m_goGameAnchor, false);
}

void UIMatch3D::ButtonReturnMain() {
  // With the hub the game freezes, countdown included, under the return page; alone it goes
  // back to the hub's scene.
  MiniGameHost& host = MiniGameHost::Get();
  if (!host.OpenReturnPage()) host.LeaveToHub();
}

void UIMatch3D::ShowTips() { SetActive(m_TipAnchor, true); }

void UIMatch3D::HideTips() { SetActive(m_TipAnchor, false); }
