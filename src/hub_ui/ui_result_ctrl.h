#pragma once
// The one result popup of all five mini-games (win, loss, leaving), created by the app driver
// from the template "Prefabs/UI/PanResult": continue, cash out, revive once per run, or stay.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "minigames/common/pop_up_type.h"
#include "services/on_get_reward_handler.h"

namespace Rovanta {

class UIResultCtrl : public engine::Component {
 public:
  // The revive offer counts down from this many seconds.
  static constexpr int kReviveSeconds = 5;
  static constexpr const char* kFailTitle = "The challenge is over!";
  static constexpr const char* kFailTips = "Final income";

  engine::Ref<engine::GameObject> returnUIObj;      // asks whether to leave the mini-game
  engine::Ref<engine::GameObject> settlementUIObj;  // the cash-out page
  engine::Ref<engine::GameObject> winUIObj;
  engine::Ref<engine::GameObject> reviveUIObj;      // the revive offer with its countdown
  engine::Ref<engine::Text> txtLevel;               // "Level " and the rotation position
  std::vector<engine::Ref<engine::Text>> txtGolds;  // every text that shows the run's income
  engine::Ref<engine::Text> txtTimer;               // the revive countdown
  engine::Ref<engine::Text> txtFailTitle;
  engine::Ref<engine::Text> txtFailTips;
  engine::SequenceHandle timerCorutine;  // the running revive countdown, if any
  std::string resultGold = "0";          // the run's income in full digits

  // Opens the popup on the page of `type`.
  void Init(PopUpType type);
  // The run's income: income per second times the level-profit factor of `position`, the
  // position paid for (ProjectMgr::CashOutPosition).
  void CountGoldIncome(int position);
  // The cash-out page after a loss.
  void EnterFailUI();
  // Shows 5 down to 0, one second each, then the loss page.
  engine::Sequence ReviveTimer();

  // Win page.
  void OnBtnContinueClick();
  // Cash-out, plain or doubled by video (win and cash-out pages).
  void OnBtnReceiveClick();
  void OnBtnAdDoubleClick();
  // Revive offer.
  void OnBtnReviveClick();
  void OnBtnNoThanksClick();
  // Return page: leave, or stay in the mini-game.
  void OnBtnYesClick();
  void OnBtnNoClick();
  void OnBtnCloseClick();

  // The device's back key while the popup is up: the page's plain way out (see OnBack).
  bool OnBack();
  void OnDestroy() override;

  // Reward handler of the ads bridge.
  void VideoCallback(const std::string& param);
  // Pays the run's income (twice it when isDouble) and goes back to the hub.
  void ReceiveMiniGameGold(bool isDouble);

  // True once the player took a way out of the popup (on to the next mini-game, back to the
  // hub, or a revive reload); every later choice is ignored.
  bool isLeaving() const { return isLeaving_; }

 private:
  // A page's buttons act once per showing of the page, and never for the second tap of a
  // double tap that closed the page before: false when this click must do nothing.
  bool ActOnce();
  void StopReviveTimer();
  void AskVideo(const std::string& adId);
  void DropVideoCallback();
  void ShowGold(const std::string& text);
  // Activates a page and sets the level badge (the parent of txtLevel) on its top edge, clear
  // of the mini-game's own labels at the top of the screen.
  void ShowPage(const engine::Ref<engine::GameObject>& page);

  bool isLeaving_ = false;
  OnGetRewardHandler::Token videoToken_ = 0;
};

}  // namespace Rovanta
