/*
 * Carries a mini-game panel through the shared part of a game's life. Awake ties the back key to
 * the panel and OnDestroy lets it go; in between, FindSharedFields comes before WireSharedButtons
 * wherever the scene left the buttons empty. Changes of phase_ go through SetPhase, so the input
 * gate hears of each one, and every move first checks the phase it starts from. The countdown's
 * end comes back as a callback, which must prove it still belongs to the current start.
 */
#include "minigames/common/mini_game_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/common/back_key.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/is_onclick_ui.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/page_guard.h"
#include "minigames/common/panel_fields.h"
#include "minigames/common/start_countdown.h"

namespace minigames {

void MiniGamePanel::Awake() {
  // The UI-touch flag every mini-game scene keeps (it also starts the input gate).
  if (!engine::FindObjectOfType<ISOnclickUI>()) {
    engine::GameObject::Create("ISOnclickUI")->AddComponent<ISOnclickUI>();
  }
  engine::Ref<MiniGamePanel> self(this);
  BackKey::SetGame(this, [self] {
    MiniGamePanel* panel = self;
    if (!panel || !panel->m_goReturnMain) return;
    engine::GameObject* button = panel->m_goReturnMain->gameObject();
    // The key does what the button would: nothing while the button is hidden or has acted.
    if (!button->activeInHierarchy() || !PageGuard::On(button)->TryAct()) return;
    // TryAct has just marked the button as acted, so the handler is called directly: a click sent
    // through the button's own guard would now be refused.
    panel->ButtonReturnMain();
  });
}

void MiniGamePanel::OnDestroy() { BackKey::Clear(this); }

void MiniGamePanel::Update() {
  // A derived Update that skips the base leaves the stay answer untaken: the return button stays
  // spent and OnStay does not run.
  if (!MiniGameHost::Get().TakeStay()) return;
  // Back in the game: its return button may act again.
  if (m_goReturnMain) PageGuard::On(m_goReturnMain->gameObject())->Rearm();
  OnStay();
}

void MiniGamePanel::FindSharedFields() {
  const engine::Transform* root = transform();
  FindIfEmpty(m_goGameAnchor, root, "GameAnchor");
  FindIfEmpty(m_TopAnchor, root, "GameAnchor/TopAnchor");
  FindIfEmpty(m_TipAnchor, root, "GameAnchor/TipAnchor");
  FindIfEmpty(m_goGameStart, root, "GameAnchor/ButtonStart");
  FindIfEmpty(m_goReturnMain, root, "GameAnchor/ButtonReturn");
  FindIfEmpty(m_txtGameLevel, root, "GameAnchor/TopAnchor/txtGameLevel");
}

void RacePanel::FindRaceFields() {
  FindSharedFields();
  const engine::Transform* root = transform();
  FindIfEmpty(m_txtPlayerRank, root, "GameAnchor/TopAnchor/txtPlayerRank");
  FindIfEmpty(m_rtImgRoadRtm, root, "GameAnchor/TopAnchor/ImgRoadRtm");
  FindIfEmpty(txtTimerTrm, root, "GameAnchor/TxtTimer");
  FindIfEmpty(txtTimer, root, "GameAnchor/TxtTimer");
}

void MiniGamePanel::WireSharedButtons() {
  WireOnce(m_goGameStart, [this] { ButtonGameStart(); });
  WireOnce(m_goReturnMain, [this] { ButtonReturnMain(); });
}

void MiniGamePanel::ShowLevel(int ownLevel) {
  if (!m_txtGameLevel) return;
  const MiniGameHost& host = MiniGameHost::Get();
  // With the hub at run position 7 the label reads "Level 7", whatever ownLevel is; host.Level()
  // would give 2 there.
  m_txtGameLevel->SetText("Level " + std::to_string(host.HasHub() ? host.RunPosition() : ownLevel));
}

void MiniGamePanel::SetPhase(GamePhase phase) {
  phase_ = phase;
  InputGate::NewPhase();
}

bool MiniGamePanel::BeginCountdown(engine::Text* text, std::function<void()> go) {
  if (phase_ != GamePhase::Ready || !text) return false;
  // One countdown per start, on an object of its own that a reset takes away with it.
  engine::GameObject* holder = engine::GameObject::Create("Countdown", transform());
  countdown_ = holder->AddComponent<StartCountdown>();
  countdown_->countdownText = text;
  // Set before Play, so a second press during the count finds the phase no longer Ready and starts
  // nothing.
  SetPhase(GamePhase::Countdown);
  engine::Ref<MiniGamePanel> self(this);
  engine::Ref<StartCountdown> mine = countdown_;
  countdown_->Play([self, mine, go = std::move(go)] {
    MiniGamePanel* panel = self;
    // After a reset and a new start countdown_ holds another object, so a late callback of the old
    // countdown fails this comparison and neither changes the phase nor runs its go.
    if (!panel || !mine || panel->countdown_.get() != mine.get()) return;
    // The phase changes before go runs, so the start action already sees Playing and may itself
    // call EndPlaying.
    panel->SetPhase(GamePhase::Playing);
    if (go) go();
  });
  return true;
}

bool MiniGamePanel::BeginPlaying() {
  if (phase_ != GamePhase::Ready) return false;
  SetPhase(GamePhase::Playing);
  return true;
}

void MiniGamePanel::EndPlaying() {
  if (phase_ == GamePhase::Ready || phase_ == GamePhase::Ended) return;
  SetPhase(GamePhase::Ended);
}

void MiniGamePanel::ResetPhase() {
  if (StartCountdown* running = countdown_) {
    engine::GameObject* holder = running->gameObject();
    // Taken off the panel first, so from here on the old holder is no longer among the panel's
    // children.
    holder->transform()->SetParent(nullptr);
    engine::Destroy(holder);
  }
  countdown_ = nullptr;
  // A reset while already Ready does not count as a new phase, so the input gate is left alone.
  if (phase_ != GamePhase::Ready) SetPhase(GamePhase::Ready);
}

}  // namespace minigames
