#include "hub_ui/ui_result_ctrl.h"

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/time/time.h"
#include "minigames/common/back_key.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/page_guard.h"
#include "hub/project_mgr.h"
#include "services/sdk_mgr.h"
#include "services/sound_manager.h"

namespace Rovanta {

namespace {

ProjectMgr* HubDriver() { return ProjectMgr::instance.get(); }

int Position() { return HubDriver() ? HubDriver()->MiniGameIndex : 0; }

// The position the run's income is paid for: the wins made in this run (see PaidPosition).
int PaidPosition() { return HubDriver() ? HubDriver()->PaidPosition() : 0; }

// What a cash-out pays for: a win the position just won, a loss or a leave the last one won.
int CashOutPosition(bool won) { return HubDriver() ? HubDriver()->CashOutPosition(won) : 0; }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Every way back to the hub goes through the loading scene, which needs the driver to know
// what to load; a mini-game started on its own has none and goes to the hub directly.
void LoadHubThroughLoading() {
  if (ProjectMgr* driver = HubDriver()) {
    driver->LoadLoadingScene();
  } else {
    engine::SceneManager::LoadScene(static_cast<int>(MiniGame::Main));
  }
}

}  // namespace

void UIResultCtrl::Init(PopUpType type) {
  engine::Ref<UIResultCtrl> self(this);
  minigames::BackKey::SetPage(this, [self] { return self && self->OnBack(); });
  if (ProjectMgr* driver = HubDriver()) driver->IsPopUpReturnPage = false;
  if (txtLevel) txtLevel->SetText("Level " + std::to_string(Position()));
  switch (type) {
    case PopUpType::Fail:
      SoundManager::Play(GameSoundType::ScreenFail);
      if (ProjectMgr::IsRevive) {
        EnterFailUI();
      } else {
        ShowPage(reviveUIObj);
        timerCorutine = StartSequence(ReviveTimer());
      }
      return;
    case PopUpType::Win:
      SoundManager::Play(GameSoundType::ScreenWin);
      // The game just won counts as the best reached, whether the player goes on or cashes out.
      if (DataMgr::instance && HubDriver()) DataMgr::instance->SetMiniGameIndex(Position());
      CountGoldIncome(CashOutPosition(true));
      ShowPage(winUIObj);
      return;
    case PopUpType::Return:
      ShowPage(returnUIObj);
      return;
  }
  engine::LogWarning("UIResultCtrl: no page for popup type {}", static_cast<int>(type));
}

void UIResultCtrl::ShowPage(const engine::Ref<engine::GameObject>& page) {
  if (!page) return;
  page->SetActive(true);
  auto* pageRect = dynamic_cast<engine::RectTransform*>(page->transform());
  engine::Transform* badge = txtLevel ? txtLevel->transform()->parent() : nullptr;
  auto* badgeRect = badge ? dynamic_cast<engine::RectTransform*>(badge) : nullptr;
  if (!pageRect || !badgeRect || badge == transform()) return;
  const engine::Vector2 pagePos = pageRect->anchoredPosition();
  badgeRect->SetAnchoredPosition(
      engine::Vector2(pagePos.x, pagePos.y + pageRect->sizeDelta().y * 0.5f));
}

void UIResultCtrl::CountGoldIncome(int position) {
  const std::string perSecond = HubDriver() ? HubDriver()->GetCarSecondProfit() : "0";
  const std::string factor =
      ConfigMgr::instance ? ConfigMgr::instance->GetLevelProfitBylv(position) : "0";
  resultGold = GoldStringUtil::NumberStringMulti(perSecond, factor);
  ShowGold(GoldStringUtil::NormalizeGold(resultGold));
}

void UIResultCtrl::ShowGold(const std::string& text) {
  for (const auto& label : txtGolds) {
    if (label) label->SetText(text);
  }
}

void UIResultCtrl::EnterFailUI() {
  SetActive(reviveUIObj, false);
  // A revive video that answers after the player declined must not reload the game.
  DropVideoCallback();
  if (txtFailTitle) txtFailTitle->SetText(kFailTitle);
  if (txtFailTips) txtFailTips->SetText(kFailTips);
  if (HubDriver() && PaidPosition() > 1) {
    CountGoldIncome(CashOutPosition(false));
  } else {
    // A loss in the first mini-game of a run pays a token gold.
    resultGold = "1";
    ShowGold("1");
  }
  ShowPage(settlementUIObj);
}

engine::Sequence UIResultCtrl::ReviveTimer() {
  for (int counter = kReviveSeconds;; --counter) {
    if (counter < 0) {
      timerCorutine = {};
      EnterFailUI();
      co_return;
    }
    if (txtTimer) txtTimer->SetText(std::to_string(counter));
    co_await engine::WaitSeconds(1.f);
  }
}

void UIResultCtrl::StopReviveTimer() {
  if (timerCorutine) StopSequence(timerCorutine);
  timerCorutine = {};
}

void UIResultCtrl::OnDestroy() { minigames::BackKey::Clear(this); }

bool UIResultCtrl::OnBack() {
  // The page on top answers, as its plainest button would: the cash-out without the video, the
  // revive declined, or staying in the mini-game.
  if (settlementUIObj && settlementUIObj->activeSelf()) {
    OnBtnReceiveClick();
  } else if (reviveUIObj && reviveUIObj->activeSelf()) {
    OnBtnNoThanksClick();
  } else if (winUIObj && winUIObj->activeSelf()) {
    OnBtnReceiveClick();
  } else if (returnUIObj && returnUIObj->activeSelf()) {
    OnBtnNoClick();
  } else {
    return false;
  }
  return true;
}

bool UIResultCtrl::ActOnce() {
  // The page on top is the one whose button was pressed: the cash-out page opens over the others.
  for (const engine::Ref<engine::GameObject>* page : {&settlementUIObj, &reviveUIObj, &winUIObj, &returnUIObj}) {
    if (*page && (*page)->activeSelf()) return minigames::PageGuard::Act(page->get());
  }
  return !minigames::InputGate::PressDropped();
}

void UIResultCtrl::OnBtnContinueClick() {
  if (!ActOnce()) return;
  // The next mini-game loads in the background while this page is still on screen: a second
  // tap must not move the rotation on once more.
  if (isLeaving_) {
    engine::Log("UIResultCtrl: continue ignored, the popup is already left");
    return;
  }
  ProjectMgr* driver = HubDriver();
  if (!driver) return;
  isLeaving_ = true;
  driver->GoNextMiniGame();
}

void UIResultCtrl::OnBtnReceiveClick() {
  if (ActOnce()) ReceiveMiniGameGold(false);
}

void UIResultCtrl::OnBtnAdDoubleClick() {
  // A video that brings nothing leaves the page's buttons as they were: no once-guard here.
  if (isLeaving_ || minigames::InputGate::PressDropped()) return;
  AskVideo(SdkMgr::kResultAD);
}

void UIResultCtrl::OnBtnReviveClick() {
  // A video that brings nothing leaves the offer and its "No thanks" as they were.
  if (isLeaving_ || minigames::InputGate::PressDropped()) return;
  // The revive counts as used once asked for, even if the video then brings nothing.
  ProjectMgr::IsRevive = true;
  StopReviveTimer();
  AskVideo(SdkMgr::kReviveAD);
}

void UIResultCtrl::OnBtnNoThanksClick() {
  if (!ActOnce()) return;
  StopReviveTimer();
  EnterFailUI();
}

void UIResultCtrl::OnBtnYesClick() {
  if (isLeaving_ || !ActOnce()) return;
  if (PaidPosition() > 1) {
    CountGoldIncome(CashOutPosition(false));
    SetActive(returnUIObj, false);
    ShowPage(settlementUIObj);
    // The mini-game stays frozen under the cash-out page: running on, it could end and ask for
    // a second popup that pays the run again. The time scale comes back with the payment.
    return;
  }
  isLeaving_ = true;
  if (ProjectMgr* driver = HubDriver()) driver->MiniGameIndex = 0;
  engine::Time::SetTimeScale(1);
  LoadHubThroughLoading();
}

void UIResultCtrl::OnBtnNoClick() {
  if (isLeaving_ || !ActOnce()) return;
  if (ProjectMgr* driver = HubDriver()) driver->IsPopUpReturnPage = true;
  engine::Destroy(gameObject());
}

void UIResultCtrl::OnBtnCloseClick() { gameObject()->SetActive(false); }

void UIResultCtrl::AskVideo(const std::string& adId) {
  SdkMgr* sdk = SdkMgr::instance.get();
  if (!sdk) {
    engine::LogWarning("UIResultCtrl: no ads bridge for the video \"{}\"", adId);
    return;
  }
  sdk->onGetReward.Clear();
  videoToken_ =
      sdk->onGetReward.Add([self = engine::Ref<UIResultCtrl>(this)](const std::string& id) {
        if (self) self->VideoCallback(id);
      });
  sdk->ShowAd(AdType::Video, adId);
}

void UIResultCtrl::DropVideoCallback() {
  if (SdkMgr* sdk = SdkMgr::instance.get()) sdk->onGetReward.Remove(videoToken_);
  videoToken_ = 0;
}

void UIResultCtrl::VideoCallback(const std::string& param) {
  DropVideoCallback();
  if (param == SdkMgr::kResultAD) {
    ReceiveMiniGameGold(true);
  } else if (param == SdkMgr::kReviveAD) {
    if (isLeaving_) return;
    isLeaving_ = true;
    gameObject()->SetActive(false);
    // The same mini-game starts again at the same position.
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
      engine::SceneManager::LoadScene(scene->name());
    }
  }
}

void UIResultCtrl::ReceiveMiniGameGold(bool isDouble) {
  if (isLeaving_) {
    engine::Log("UIResultCtrl: the run's income was paid already");
    return;
  }
  isLeaving_ = true;
  if (isDouble) resultGold = GoldStringUtil::NumberStringMulti(resultGold, "2");
  if (DataMgr::instance) {
    DataMgr::instance->SetGold(resultGold, false);
  } else {
    engine::LogWarning("UIResultCtrl: no player data; {} gold of the run is lost", resultGold);
  }
  gameObject()->SetActive(false);
  if (ProjectMgr* driver = HubDriver()) driver->MiniGameIndex = 0;
  // A cash-out from the return page comes with the mini-game still frozen; the loading scene
  // runs on game time.
  engine::Time::SetTimeScale(1);
  LoadHubThroughLoading();
}

}  // namespace Rovanta
