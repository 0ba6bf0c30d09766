#pragma once
// The pick-up run's panel: the start page (start and return buttons, level), the 3-2-1-"GO!"
// countdown, and during the race the rank, the two progress markers on the road bar and, until
// the first win, the hint line. It also carries the per-frame win test and the end report.

#include "minigames/common/mini_game_panel.h"
#include "minigames/pickup/tips_trigger.h"

class UIPickMeUp : public minigames::RacePanel {
 public:
  static constexpr const char* kTipKey = "PickMeUpTip";
  static constexpr const char* kTipHold = "Press and hold to accelerate!";
  static constexpr const char* kTipAvoid = "Be careful to avoid vehicles!";

  engine::Ref<engine::Text> m_txtTipText;                 // "GameAnchor/TipAnchor/TipText"
  engine::Ref<engine::RectTransform> m_rtGamePercentCar;  // ".../ImgRoadRtm/GamePercentCar"
  engine::Ref<engine::RectTransform> m_rtGamePercentCarAI;
  PickMeUp::TipsState m_tipsState = PickMeUp::TipsState::GameStart;

  void UIInit();
  void InitGameMessage();
  // The rank badge and the road bar of the top group, shown while racing.
  void ShowRaceBar(bool shown);
  void Show(bool direct) override;
  void Hide(bool direct) override;
  void ButtonGameStart() override;
  void ButtonReturnMain() override;
  void UpdateGameMessage(float CarPercent, float CarAIPercent, float GamePercent);
  void OnGameEnd(bool IsSuccess);
  void UpdateTipsLabel(PickMeUp::TipsState tipsState) { m_tipsState = tipsState; }
  void ShowTips();
  void HideTips();
  // A countdown is running (between the start tap and the race's start call).
  bool counting() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The countdown, the start call it ends in, and its start page, all dropped together.
  void CancelCountdown();
};
