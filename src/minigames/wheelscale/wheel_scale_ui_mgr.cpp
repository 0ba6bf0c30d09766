/*
 * Connects the screen's layout to the race: Awake finds the objects by path, Start subscribes to
 * three events and wires the buttons, and OnDestroy drops the subscriptions. Play runs the
 * countdown, which releases the cars; UpdateRateEvent then moves the markers and the rank,
 * ResultShowEvent pops up the badge and WinFailEvent ends play. The result goes to the hub if
 * there is one, otherwise to the panel's own pages, whose buttons lead to a reload of the scene.
 */
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"

#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/page_guard.h"
#include "minigames/common/panel_fields.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_sounds.h"

namespace WheelScale {

namespace {

using minigames::FindIfEmpty;
using minigames::SetActive;

using minigames::MiniGameHost;

}  // namespace

void WheelScaleUIMgr::Awake() {
  // The first panel to wake keeps the slot; a second one leaves it alone, and OnDestroy clears it
  // only for its owner.
  if (!instance) instance = this;
  MiniGamePanel::Awake();
  FindFields();
}

void WheelScaleUIMgr::FindFields() {
  const engine::Transform* root = transform();
  FindIfEmpty(panFailObj, root, "PanFail");
  FindIfEmpty(panWinObj, root, "PanWin");
  FindIfEmpty(imgWinObj, root, "GameAnchor/imgWin");
  FindIfEmpty(imgFailObj, root, "GameAnchor/imgFail");
  FindIfEmpty(tipsObj, root, "GameAnchor/Tips");
  FindIfEmpty(txtTimerTrm, root, "GameAnchor/txtTimer");
  FindIfEmpty(txtTimer, root, "GameAnchor/txtTimer");
  FindIfEmpty(btnPlayObj, root, "GameAnchor/BtnPlay");
  FindIfEmpty(rateBgObj, root, "GameAnchor/RateBg");
  FindIfEmpty(imgRoadRtm, root, "GameAnchor/RateBg/imgRoad");
  FindIfEmpty(imgPlayerRtm, root, "GameAnchor/RateBg/imgRoad/imgPlayer");
  FindIfEmpty(imgAIRtm, root, "GameAnchor/RateBg/imgRoad/imgAI");
  FindIfEmpty(txtRank, root, "GameAnchor/RankBg/txtRank");
  FindIfEmpty(txtRankString, root, "GameAnchor/RankBg/txtRankString");
  FindIfEmpty(txtLevel, root, "GameAnchor/LevelBg/txtLevel");
  FindIfEmpty(m_goReturnMain, root, "GameAnchor/BtnReturn");
}

engine::Text* WheelScaleUIMgr::scaleText() const {
  // Looked up on each call instead of kept in a field, so it does not depend on FindFields having
  // run.
  engine::Transform* label = transform()->Find("GameAnchor/ScaleBg/txtScaleParam");
  return label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
}

void WheelScaleUIMgr::Wire(const char* path, const char* page, void (WheelScaleUIMgr::*handler)()) {
  engine::Transform* child = transform()->Find(path);
  engine::Button* button = child ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::LogWarning("WheelScaleUIMgr: no button '{}'", path);
    return;
  }
  // The buttons of one page share its guard: one of them acts per showing.
  engine::Transform* pageTrm = page ? transform()->Find(page) : child;
  engine::GameObject* pageObj = pageTrm ? pageTrm->gameObject() : button->gameObject();
  // The handlers hold a Ref and test it first, so a press that arrives after the panel is gone
  // does nothing.
  engine::Ref<WheelScaleUIMgr> self(this);
  minigames::PageGuard* guard = minigames::PageGuard::On(pageObj);
  guard->closesPage = page != nullptr;
  guard->Wire(button, [self, handler] {
    if (self) (self.get()->*handler)();
  });
}

void WheelScaleUIMgr::Start() {
  // Read once, here; until then the width is 0 and UpdateMoveRate would put both markers at the
  // start.
  if (imgRoadRtm) imgRoadwWidth = imgRoadRtm->rect().width;
  engine::Ref<WheelScaleUIMgr> self(this);
  UpdateRateEvent.AddListener([self](float rate, bool isPlayer) {
    if (self) self->UpdateMoveRate(rate, isPlayer);
  });
  WinFailEvent.AddListener([self](bool isWin) {
    if (self) self->GameResult(isWin);
  });
  ResultShowEvent.AddListener([self](bool isWin) {
    if (self) self->ResultShow(isWin);
  });
  const MiniGameHost& host = MiniGameHost::Get();
  // Without a hub the label keeps the text it has from the layout.
  if (host.HasHub() && txtLevel) txtLevel->SetText("Level " + std::to_string(host.RunPosition()));

  Wire("GameAnchor/BtnPlay", nullptr, &WheelScaleUIMgr::OnBtnPlayClick);
  Wire("GameAnchor/BtnReturn", nullptr, &WheelScaleUIMgr::OnBtnReturnMainScene);
  Wire("PanWin/Card/BtnNext", "PanWin", &WheelScaleUIMgr::OnBtnNextClick);
  Wire("PanWin/Card/BtnRestart", "PanWin", &WheelScaleUIMgr::OnBtnRestartClick);
  Wire("PanFail/Card/BtnRevive", "PanFail", &WheelScaleUIMgr::OnBtnADReviveClick);
  Wire("PanFail/Card/BtnRestart", "PanFail", &WheelScaleUIMgr::OnBtnRestartClick);
}

void WheelScaleUIMgr::OnDestroy() {
  UpdateRateEvent.RemoveAllListeners();
  WinFailEvent.RemoveAllListeners();
  ResultShowEvent.RemoveAllListeners();
  if (instance.get() == this) instance.reset();
  MiniGamePanel::OnDestroy();
}

void WheelScaleUIMgr::ShowPlayBtn() { SetActive(btnPlayObj, true); }

void WheelScaleUIMgr::OnBtnPlayClick() {
  // One race per scene: a new race reloads it.
  if (phase() != minigames::GamePhase::Ready || !txtTimer) return;
  if (engine::RectTransform* label = txtTimerTrm) label->SetLocalScale(engine::Vector3(0.f));
  SetActive(tipsObj, true);
  SetActive(btnPlayObj, false);
  SetActive(rateBgObj, true);
  // The countdown ticks and sounds its "GO!" itself.
  engine::Ref<engine::GameObject> tips = tipsObj;
  DelayCall(3.f, [tips] { SetActive(tips, false); });
  // The callback releases the cars before it tells the host that the game has begun.
  BeginCountdown(txtTimer, [] {
    WheelScaleSounds::Play(WheelScaleSounds::Event::Go);
    if (WheelScaleGameMgr* manager = WheelScaleGameMgr::instance) manager->SetIsStartMove(true);
    MiniGameHost::Get().BeginGame();
  });
}

void WheelScaleUIMgr::UpdateMoveRate(float rate, bool isPlayer) {
  engine::RectTransform* marker = isPlayer ? imgPlayerRtm.get() : imgAIRtm.get();
  // On a road 400 wide, a rate of 0.25 puts the marker at 100. SetRankText reads the positions
  // back from the markers, so the move has to come first.
  if (marker) marker->SetAnchoredPosition3D(engine::Vector3(imgRoadwWidth * rate, 0.f, 0.f));
  SetRankText();
}

void WheelScaleUIMgr::SetRankText() {
  const float player = imgPlayerRtm ? imgPlayerRtm->anchoredPosition().x : 0.f;
  const float ai = imgAIRtm ? imgAIRtm->anchoredPosition().x : 0.f;
  // A missing marker counts as 0, and a tie ranks the player first.
  const bool first = WheelScaleRules::PlayerRanksFirst(player, ai);
  const char* rank = first ? "1" : "2";
  const char* suffix = first ? "st" : "nd";
  // This runs on every rate update, so a text is set only when it differs.
  if (txtRank && txtRank->text() != rank) txtRank->SetText(rank);
  if (txtRankString && txtRankString->text() != suffix) txtRankString->SetText(suffix);
}

void WheelScaleUIMgr::ResultShow(bool isWin) {
  engine::GameObject* badge = isWin ? imgWinObj.get() : imgFailObj.get();
  if (!badge) return;
  engine::Transform* t = badge->transform();
  // Shrunk before it is switched on, so the badge is not seen at full size first. It then swells
  // to 1.5 and settles at 1 after 0.3 + 3 * 0.2 = 0.9 seconds.
  t->SetLocalScale(engine::Vector3(0.f));
  badge->SetActive(true);
  engine::DOTween::Sequence()
      .Append(engine::DOScale(t, 1.5f, 0.3f))
      .Append(engine::DOScale(t, 1.f, 0.2f))
      .Append(engine::DOScale(t, 1.3f, 0.2f))
      .Append(engine::DOScale(t, 1.f, 0.2f))
      .SetLink(badge);
  if (MiniGameHost::Get().GameSoundsEnd()) {
    WheelScaleSounds::Play(isWin ? WheelScaleSounds::Event::Win : WheelScaleSounds::Event::Loss);
  }
}

void WheelScaleUIMgr::GameResult(bool isWin) {
  // Only the first report of a race counts: the bar goes with it.
  engine::GameObject* bar = rateBgObj;
  // The bar's active flag serves as the latch. Play switches it on, so a result that comes before
  // Play is dropped as well.
  if (!bar || !bar->activeSelf()) return;
  bar->SetActive(false);
  EndPlaying();
  MiniGameHost& host = MiniGameHost::Get();
  if (host.HasHub()) {
    host.ReportEnd(isWin);
  } else {
    SetActive(isWin ? panWinObj.get() : panFailObj.get(), true);
  }
}

void WheelScaleUIMgr::OnBtnReturnMainScene() {
  MiniGameHost& host = MiniGameHost::Get();
  if (!host.OpenReturnPage()) host.LeaveToHub();
}

void WheelScaleUIMgr::ReloadScene() {
  if (isLeaving_) {
    engine::Log("WheelScaleUIMgr: the race is already being reloaded");
    return;
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene) return;
  // Set only once a scene is found, so a try without one can be repeated, and before LoadScene, so
  // a later call already sees it.
  isLeaving_ = true;
  engine::SceneManager::LoadScene(scene->name());
}

void WheelScaleUIMgr::OnBtnRestartClick() { ReloadScene(); }

// The own panels show only when the race runs without the hub, so Next has no rotation to
// move: a new race (with freshly drawn floors) starts. A second tap finds the reload under way.
void WheelScaleUIMgr::OnBtnNextClick() { ReloadScene(); }

void WheelScaleUIMgr::OnBtnADReviveClick() {
  if (isLeaving_) return;
  engine::Ref<WheelScaleUIMgr> self(this);
  // If the ad cannot be asked for, the race reloads at once; otherwise the reload waits for
  // VideoCallback. Either way a revive starts a new race and does not continue the lost one.
  const bool asked = MiniGameHost::Get().ShowRewardedVideo(kReviveAd, [self](const std::string& param) {
    if (self) self->VideoCallback(param);
  });
  if (!asked) ReloadScene();
}

void WheelScaleUIMgr::VideoCallback(const std::string& param) {
  // Any other answer causes no reload and leaves isLeaving_ unset, so the scene can still be
  // reloaded later.
  if (param != kReviveAd) return;
  ReloadScene();
}

}  // namespace WheelScale
