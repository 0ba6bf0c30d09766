#pragma once
// The 3D match game's panel: start and return buttons, the level, the one-time hint and the
// countdown; it starts the game, ticks the countdown once a second and reports the end, to the
// hub's result popup or, when the scene runs alone, by laying out a new table.

#include <functional>
#include <string>

#include "minigames/common/mini_game_panel.h"

class UIMatch3D : public minigames::MiniGamePanel {
 public:
  // Preference key of the hint for new players: shown at each start while below 1.
  static constexpr const char* kTipsKey = "GameMatch3DTips";
  static constexpr float kTipsSeconds = 3.f;
  // The name the countdown tick is invoked by.
  static constexpr const char* kUpdateTime = "UpdateTime";

  engine::Ref<engine::Text> m_txtGameTime;         // "GameAnchor/TopAnchor/txtGameTime"
  int m_timeAdd = 0;                               // countdown ticks of the current game

  // The countdown's text for r seconds left: "mm:ss", minutes unpadded from 10 minutes on.
  static std::string FormatTime(int remaining);

  void UIInit();
  void InitGameMessage();
  void Show(bool direct) override;
  void Hide(bool direct) override;
  void ButtonGameStart() override;
  void ButtonReturnMain() override;
  void UpdateTime();
  void OnGameEnd(bool IsSuccess);
  void ShowTips();
  void HideTips();

  void Start() override;
};
