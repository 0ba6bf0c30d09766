/*
 * Runs the race panel from the ready screen through the countdown and the race to its end. Start
 * and Show lay it out through UIInit; ButtonGameStart begins a countdown whose callback starts the
 * race, Update works the tip during the race, and OnGameEnd reports to the hub or, alone,
 * schedules a rebuild. The race's state comes from GameManager::m_Instance, which may be null, and
 * isFirst allows one start per layout.
 */
#include "minigames/ballrace/ui_game_ball_race.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/race_sound.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/panel_fields.h"

namespace {

using minigames::FindIfEmpty;
using minigames::SetActive;

using GameBallRace::GameManager;
using GameBallRace::GameState;
using minigames::MiniGameHost;

}  // namespace

void UIGameBallRace::Start() { UIInit(); }

void UIGameBallRace::UIInit() {
  const engine::Transform* root = transform();
  FindRaceFields();
  FindIfEmpty(m_rtGamePercent, root, "GameAnchor/TopAnchor/ImgRoadRtm/GamePercent");
  // UpdateGameMessage multiplies the progress by this width; without the image it keeps its
  // earlier value.
  if (m_rtImgRoadRtm) imgRoadwWidth = m_rtImgRoadRtm->rect().width;

  WireSharedButtons();

  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(true);
  SetActive(m_goGameAnchor, true);
  SetActive(m_TopAnchor, false);
  SetActive(m_TipAnchor, false);
  if (txtTimerTrm) txtTimerTrm->gameObject()->SetActive(false);

  ShowLevel(std::max(GameBallRace::DataManager::PlayerLevel(), 1));
  // Any value above 0 (a damaged or later store) means the player has won once.
  tipsDone_ = engine::PlayerPrefs::GetInt(kTipsKey, 0) >= 1;
  isFirst = false;
}

void UIGameBallRace::CancelCountdown() {
  // A rebuilt race must not be started by the countdown of the race before it.
  ResetPhase();
  // A restart still pending would otherwise fire into the new race and rebuild it.
  StopSequence(restart_);
  restart_ = {};
}

void UIGameBallRace::Show(bool direct) {
  CancelCountdown();
  UIInit();
  UIManager::Show(direct);
}

void UIGameBallRace::Hide(bool direct) { UIManager::Hide(direct); }

void UIGameBallRace::ButtonGameStart() {
  if (isFirst) return;
  GameManager* manager = GameManager::m_Instance;
  if (!manager || manager->m_gameState != GameState::ReadyGame) return;
  // Set only after the state test, so a press that comes too early does not use up the start.
  isFirst = true;
  if (!TipsDone()) ShowTips();
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(false);
  SetActive(m_TopAnchor, true);
  // The bar shows the true rank from its first frame, not the last race's.
  UpdateGameMessage(manager->GetPlayerRank(), manager->GetPercent());
  if (txtTimerTrm) {
    txtTimerTrm->gameObject()->SetActive(true);
    txtTimerTrm->SetLocalScale(engine::Vector3(0.f));
  }

  // The manager is looked up again when the countdown ends, since the one tested above may be gone
  // by then.
  BeginCountdown(txtTimer, [this] {
    if (txtTimerTrm) txtTimerTrm->gameObject()->SetActive(false);
    if (GameManager* game = GameManager::m_Instance) game->StartRace();
  });
}

void UIGameBallRace::ButtonReturnMain() {
  // Once the race is decided the result is on its way: leaving now must not lose it.
  if (const GameManager* manager = GameManager::m_Instance;
      manager && manager->m_gameState == GameState::OverGame) {
    return;
  }
  MiniGameHost& host = MiniGameHost::Get();
  if (host.OpenReturnPage()) return;
  // Alone the return button rebuilds the race at once.
  if (GameManager* manager = GameManager::m_Instance) manager->GameReset();
}

void UIGameBallRace::UpdateGameMessage(int CarRank, float CarPercent) {
  if (m_txtPlayerRank) m_txtPlayerRank->SetText(std::to_string(CarRank));
  // On a bar 400 wide, a progress of 0.25 puts the marker at x = 100; the value is not clamped
  // here.
  if (m_rtGamePercent)
    m_rtGamePercent->SetAnchoredPosition(engine::Vector2(imgRoadwWidth * CarPercent, 0.f));
}

void UIGameBallRace::ShowTips() {
  if (!TipsDone()) SetActive(m_TipAnchor, true);
}

void UIGameBallRace::HideTips() { SetActive(m_TipAnchor, false); }

void UIGameBallRace::OnGameEnd(bool IsSuccess) {
  EndPlaying();
  HideTips();
  if (IsSuccess && engine::PlayerPrefs::GetInt(kTipsKey, 0) <= 0) {
    engine::PlayerPrefs::SetInt(kTipsKey, 1);
    tipsDone_ = true;
  }
  MiniGameHost& host = MiniGameHost::Get();
  // With a hub the level is not raised and no restart is set here; UIInit brings the anchor back
  // on the next Show.
  if (host.HasHub()) {
    host.ReportEnd(IsSuccess);
    SetActive(m_goGameAnchor, false);
    return;
  }
  // Alone there is no result popup to sound the end.
  if (host.GameSoundsEnd()) PlayRaceSound(IsSuccess ? GameBallRace::RaceSound::Won : GameBallRace::RaceSound::Lost);
  StopSequence(restart_);
  // The level is read when the delay ends and raised before GameReset, so a rebuild that reads it
  // gets the new one. A lost race keeps its level, and the limit test prevents overflow.
  restart_ = DelayActoin(kRestartDelay, [IsSuccess] {
    const int level = GameBallRace::DataManager::PlayerLevel();
    if (IsSuccess && level < std::numeric_limits<int>::max())
      GameBallRace::DataManager::SetPlayerLevel(level + 1);
    if (GameManager* manager = GameManager::m_Instance) manager->GameReset();
  });
}

void UIGameBallRace::Update() {
  MiniGamePanel::Update();
  const GameManager* manager = GameManager::m_Instance;
  if (TipsDone() || !manager || manager->m_gameState != GameState::RunGame) return;
  const bool held = minigames::InputGate::Held();
  // Until the tips are done, the tip shows while nothing is held and goes away during a hold.
  SetActive(m_TipAnchor, !held);
}
