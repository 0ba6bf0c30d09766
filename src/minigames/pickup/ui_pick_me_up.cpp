/*
 * Runs the race panel from the start page to the end report. A start tap begins the countdown,
 * whose callback starts the race and brings up the race bar; UpdateGameMessage then moves the
 * markers and tests for the win, and OnGameEnd reports to the hub or, without one, advances the
 * level and resets the run. isFirst lets one start tap through until InitGameMessage clears it.
 * Show and a return before the race both cancel the countdown before they rebuild the start page.
 */
#include "minigames/pickup/ui_pick_me_up.h"

#include <limits>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/panel_fields.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/pickup_effects.h"
#include "minigames/pickup/player_controller.h"

namespace {

using minigames::FindIfEmpty;
using minigames::SetActive;

using minigames::MiniGameHost;
using PickMeUp::GameManager;

// A key that was never stored reads as 0, so hints are on until OnGameEnd stores 1 at the first
// win.
bool TipsOn() { return engine::PlayerPrefs::GetInt(UIPickMeUp::kTipKey, 0) <= 0; }

}  // namespace

void UIPickMeUp::Awake() { MiniGamePanel::Awake(); }

void UIPickMeUp::Start() {
  UIInit();
  InitGameMessage();
}

// Runs again on each Show and on a return before the race, so it puts the visible parts back as
// well as finding the fields.
void UIPickMeUp::UIInit() {
  const engine::Transform* root = transform();
  FindRaceFields();
  FindIfEmpty(m_txtTipText, root, "GameAnchor/TipAnchor/TipText");
  FindIfEmpty(m_rtGamePercentCar, root, "GameAnchor/TopAnchor/ImgRoadRtm/GamePercentCar");
  FindIfEmpty(m_rtGamePercentCarAI, root, "GameAnchor/TopAnchor/ImgRoadRtm/GamePercentCarAI");
  // The bar's width is the full travel of both progress markers; UpdateGameMessage scales by it.
  if (m_rtImgRoadRtm) imgRoadwWidth = m_rtImgRoadRtm->sizeDelta().x;

  WireSharedButtons();
  SetActive(m_goGameAnchor, true);
  // The start page shows the level: the top group stands with its label only, the rank and the
  // road bar come with the race.
  SetActive(m_TopAnchor, true);
  ShowRaceBar(false);
  SetActive(m_TipAnchor, false);
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(true);
  if (txtTimer) txtTimer->gameObject()->SetActive(false);
}

void UIPickMeUp::ShowRaceBar(bool shown) {
  engine::Transform* top = m_TopAnchor ? m_TopAnchor->transform() : nullptr;
  if (!top) return;
  for (const char* part : {"RankBg", "RankRing", "txtPlayerRank", "RankLabel", "RoadBg", "ImgRoadRtm"}) {
    // A part the layout doesn't have is skipped.
    if (engine::Transform* t = top->Find(part)) t->gameObject()->SetActive(shown);
  }
}

void UIPickMeUp::InitGameMessage() {
  ShowLevel(GameManager::PlayerLevel());
  // Rearms the start button.
  isFirst = false;
}

void UIPickMeUp::Show(bool direct) {
  // Comes first, so a countdown still running can't start a race over the rebuilt start page.
  CancelCountdown();
  UIInit();
  InitGameMessage();
  UIManager::Show(direct);
}

void UIPickMeUp::Hide(bool direct) { UIManager::Hide(direct); }

bool UIPickMeUp::counting() const { return phase() == minigames::GamePhase::Countdown; }

void UIPickMeUp::ButtonGameStart() {
  // A second tap during the countdown or the race is ignored.
  if (isFirst) return;
  isFirst = true;
  if (m_goGameStart) m_goGameStart->gameObject()->SetActive(false);
  if (!txtTimer) return;
  txtTimer->gameObject()->SetActive(true);
  BeginCountdown(txtTimer, [this] {
    // This runs when the countdown ends, so the label and the manager are tested again here.
    if (txtTimer) txtTimer->gameObject()->SetActive(false);
    if (GameManager* manager = GameManager::m_Instance) manager->StartNewGame();
    SetActive(m_TopAnchor, true);
    ShowRaceBar(true);
    SetActive(m_TipAnchor, TipsOn());
  });
}

void UIPickMeUp::CancelCountdown() {
  // The panel's phase, the manager's pending start and the label go together; leaving one would
  // show or start a race that was called off.
  ResetPhase();
  if (GameManager* manager = GameManager::m_Instance) manager->CancelStart();
  if (txtTimer) txtTimer->gameObject()->SetActive(false);
}

void UIPickMeUp::ButtonReturnMain() {
  GameManager* manager = GameManager::m_Instance;
  // Between the end of a race and its report (0.3 s) the report decides what comes next; a
  // return there would rebuild the level under it, or open the return page over the result.
  if (manager && manager->mGameState == PickMeUp::E_GameState::OverGame) return;
  // A return before the race has started drops the countdown: the start page comes back, and
  // no race can start under it.
  if (manager && manager->mGameState == PickMeUp::E_GameState::ReadyGame) {
    CancelCountdown();
    UIInit();
    InitGameMessage();
  }
  MiniGameHost& host = MiniGameHost::Get();
  // Where no return page opens, the run is reset instead.
  if (!host.OpenReturnPage() && manager) manager->GameReset();
}

void UIPickMeUp::UpdateGameMessage(float CarPercent, float CarAIPercent, float GamePercent) {
  GameManager* manager = GameManager::m_Instance;
  PlayerController* player = manager ? manager->mPlayer.get() : nullptr;
  // A tie counts as the player leading.
  const bool leads = CarPercent >= CarAIPercent;
  if (m_txtPlayerRank) m_txtPlayerRank->SetText(leads ? "1" : "2");
  if (player && player->m_Crown) player->m_Crown->SetActive(leads);
  // Progress is measured against the finish: on a bar 400 wide, 0.4 of a finish at 0.8 puts the
  // marker at 200. A finish of 0 is replaced by 1 to avoid dividing by zero.
  const float share = GamePercent > 0.f ? GamePercent : 1.f;
  if (m_rtGamePercentCar) m_rtGamePercentCar->SetAnchoredPosition({imgRoadwWidth * CarPercent / share, 0.f});
  if (m_rtGamePercentCarAI) m_rtGamePercentCarAI->SetAnchoredPosition({imgRoadwWidth * CarAIPercent / share, 0.f});
  // Setting Over at once makes the win fire a single time, though this is called repeatedly. A
  // non-null player also means a non-null manager, since it was read from there.
  if (CarPercent >= GamePercent && player && player->playerState != PlayerState::Over) {
    player->playerState = PlayerState::Over;
    manager->GameOver(true);
    manager->HandheldVibrate(0);
    if (manager->mLevel) manager->mLevel->LevelWin();
  }
}

void UIPickMeUp::OnGameEnd(bool IsSuccess) {
  EndPlaying();
  // Only the first win writes the key; later ones find the tips already off.
  if (IsSuccess && TipsOn()) {
    engine::PlayerPrefs::SetInt(kTipKey, 1);
    engine::PlayerPrefs::Save();
  }
  HideTips();
  engine::Time::SetTimeScale(1.f);
  MiniGameHost& host = MiniGameHost::Get();
  if (host.GameSoundsEnd()) {
    PickupEffects::PlaySound(IsSuccess ? Rovanta::GameSoundType::ScreenWin : Rovanta::GameSoundType::ScreenFail, 1.f);
  }
  // With a hub the result is handed over and the panel steps back; the level is advanced here only
  // without one.
  if (host.HasHub()) {
    host.ReportEnd(IsSuccess);
    SetActive(m_goGameAnchor, false);
    return;
  }
  GameManager* manager = GameManager::m_Instance;
  if (IsSuccess) {
    const int level = GameManager::PlayerLevel();
    // The largest int is kept as it is, since adding 1 would overflow.
    if (level < std::numeric_limits<int>::max()) GameManager::SetPlayerLevel(level + 1);
  }
  // Comes after the level is stored, so the reset finds the new one.
  if (manager) manager->GameReset();
}

void UIPickMeUp::Update() {
  MiniGamePanel::Update();
  // After the first win the hint text and its bubble are no longer touched.
  if (!TipsOn() || !m_txtTipText) return;
  if (m_tipsState == PickMeUp::TipsState::GameHideCar) {
    m_txtTipText->SetText(kTipAvoid);
  } else {
    m_txtTipText->SetText(PlayerController::PressHeld() ? "" : kTipHold);
  }
  // The bubble goes with its text: no empty balloon while the finger holds.
  if (engine::Transform* bubble = m_txtTipText->transform()->parent()->Find("Bubble")) {
    bubble->gameObject()->SetActive(!m_txtTipText->text().empty());
  }
}

void UIPickMeUp::ShowTips() { SetActive(m_TipAnchor, true); }

void UIPickMeUp::HideTips() { SetActive(m_TipAnchor, false); }
