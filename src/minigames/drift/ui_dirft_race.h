#pragma once
// The drift race's panel: start and return buttons, the level, the rank and the progress bar,
// the first-corner tip and the countdown. It starts the race at "GO!" at double speed and takes
// the race's end: to the hub's result popup, or alone to a fresh road a second later.

#include "minigames/common/mini_game_panel.h"

class UIDirftRace : public minigames::RacePanel {
 public:
  // Seconds (scaled, at time scale 1) from the end of a race to its result.
  static constexpr float kEndDelay = 1.f;

  static inline engine::Ref<UIDirftRace> m_Instance;

  engine::Ref<engine::RectTransform> m_rtGamePercent;    // ".../ImgRoadRtm/GamePercent"

  void Show(bool direct) override;
  void Hide(bool direct) override;
  void ButtonGameStart() override;
  void ButtonReturnMain() override;
  void UpdateGameMessage(int CarRank, float CarPercent);
  void ShowTips();
  void HideTips();
  void OnGameEnd(bool IsSuccess);

  // An end of the current race is on its way to the result (or to the fresh road).
  bool endPending() const { return endPending_; }

  void Awake() override;
  void Start() override;

 protected:
  void OnStay() override;

 private:
  void UIInit();

  bool endPending_ = false;
};
