#include "minigames/drift/ui_dirft_race.h"

#include <climits>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/panel_fields.h"
#include "minigames/drift/data_manager.h"
#include "minigames/drift/drift_sound.h"
#include "minigames/drift/game_manager.h"
#include "minigames/drift/race_manager.h"

namespace {

using minigames::FindIfEmpty;
using minigames::SetActive;

using gameDirft::DataManager;
using gameDirft::GameManager;
using gameDirft::GameState;
using minigames::MiniGameHost;

}  // namespace

void UIDirftRace::Awake() {
  m_Instance = this;
  MiniGamePanel::Awake();
}

void UIDirftRace::Start() { UIInit(); }

void UIDirftRace::UIInit() {
  const engine::Transform* root = transform();
  FindRaceFields();
  FindIfEmpty(m_rtGamePercent, root, "GameAnchor/TopAnchor/ImgRoadRtm/GamePercent");
  if (const engine::RectTransform* bar = m_rtImgRoadRtm) imgRoadwWidth = bar->sizeDelta().x;

  WireSharedButtons();
  SetActive(m_goGameAnchor, true);
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(true);
  SetActive(m_TopAnchor, false);
  SetActive(m_TipAnchor, false);
  if (txtTimer) txtTimer->gameObject()->SetActive(false);
  ShowLevel(DataManager::levelDirftGame);
  isFirst = false;
}

void UIDirftRace::Show(bool direct) {
  UIInit();
  // Every race counts down afresh.
  ResetPhase();
  endPending_ = false;
  UIManager::Show(direct);
}

void UIDirftRace::Hide(bool direct) { UIManager::Hide(direct); }

void UIDirftRace::ButtonGameStart() {
  if (isFirst) return;
  isFirst = true;
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(false);
  if (txtTimer) txtTimer->gameObject()->SetActive(true);
  BeginCountdown(txtTimer, [this] {
    if (txtTimer) txtTimer->gameObject()->SetActive(false);
    engine::Time::SetTimeScale(GameManager::kRaceTimeScale);
    if (RaceManager* race = RaceManager::m_Instance) race->StartGame();
    if (GameManager* game = GameManager::m_Instance) game->m_gameState = GameState::RunGame;
    SetActive(m_TopAnchor, true);
  });
}

void UIDirftRace::ButtonReturnMain() {
  // With the hub the race freezes under the return page; alone it goes back to the hub's scene.
  MiniGameHost& host = MiniGameHost::Get();
  if (!host.OpenReturnPage()) host.LeaveToHub();
}

void UIDirftRace::UpdateGameMessage(int CarRank, float CarPercent) {
  if (m_txtPlayerRank) m_txtPlayerRank->SetText(std::to_string(CarRank));
  if (engine::RectTransform* marker = m_rtGamePercent) {
    // The full bar width scales the share: a width of 400 and a CarPercent of 0.25 put the marker
    // at x = 100. The share isn't clamped here.
    marker->SetAnchoredPosition(engine::Vector2(imgRoadwWidth * CarPercent, 0.f));
  }
}

void UIDirftRace::ShowTips() { SetActive(m_TipAnchor, true); }

void UIDirftRace::HideTips() { SetActive(m_TipAnchor, false); }

void UIDirftRace::OnGameEnd(bool IsSuccess) {
  // One end per race: a later report of the same race (a fall after the finish, a car lying
  // below the road) changes nothing.
  if (endPending_) return;
  endPending_ = true;
  EndPlaying();
  if (IsSuccess && DataManager::GameDirftTips() <= 0) DataManager::SetGameDirftTips(1);
  engine::Time::SetTimeScale(1.f);
  if (MiniGameHost::Get().GameSoundsEnd()) {
    DriftSound::Play(IsSuccess ? DriftSound::Event::Win : DriftSound::Event::Loss);
  }
  DelayActoin(kEndDelay, [this, IsSuccess] {
    MiniGameHost& host = MiniGameHost::Get();
    GameManager* game = GameManager::m_Instance;
    if (!host.HasHub()) {
      const int level = DataManager::LevelDirftGame();
      if (IsSuccess && level < INT_MAX) DataManager::SetLevelDirftGame(level + 1);
      if (game) game->GameReset();
      return;
    }
    if (!game || game->m_gameState == GameState::EndGame) return;
    game->m_gameState = GameState::EndGame;
    host.ReportEnd(IsSuccess);
    SetActive(m_goGameAnchor, false);
  });
}

void UIDirftRace::OnStay() {
  // The host has put back the speed the race ran at (2 while racing, 1 before the start). Under
  // the tip the race was frozen, and stays so until the tap that ends the tip.
  const GameManager* game = GameManager::m_Instance;
  if (game && game->isPause) engine::Time::SetTimeScale(0.f);
}
