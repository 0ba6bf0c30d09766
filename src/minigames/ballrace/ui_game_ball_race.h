#pragma once
// The ball race's panel: the start button and countdown, the level, the rank and the progress
// bar, the drag hint for new players, the return button, and the race's end: to the hub's
// result popup, or alone a new race two seconds later.

#include "minigames/common/mini_game_panel.h"

class UIGameBallRace : public minigames::RacePanel {
 public:
  // Preference key of the drag hint: shown while it is not 1; 1 after the first won race.
  static constexpr const char* kTipsKey = "GameBallRaceTips";
  // Seconds from the end of a race to the next one when the scene runs alone.
  static constexpr float kRestartDelay = 2.f;

  engine::Ref<engine::RectTransform> m_rtGamePercent;  // ".../ImgRoadRtm/GamePercent"

  void Show(bool direct) override;
  void Hide(bool direct) override;
  void ButtonGameStart() override;
  void ButtonReturnMain() override;
  void UpdateGameMessage(int CarRank, float CarPercent);
  void ShowTips();
  void HideTips();
  void OnGameEnd(bool IsSuccess);

  void Start() override;
  void Update() override;

 private:
  void UIInit();
  void CancelCountdown();
  bool TipsDone() const { return tipsDone_; }

  engine::SequenceHandle restart_;
  bool tipsDone_ = false;
};
