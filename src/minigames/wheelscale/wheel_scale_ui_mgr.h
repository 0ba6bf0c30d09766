#pragma once
// The wheel-scale race's screen: the play button and the 3-2-1-GO countdown that starts the
// race, the progress bar with a marker per car, the rank, the level, the win or loss badge and
// the hand-over to the hub's result popup; without the hub its own win and loss panels with
// restart, next and revive.

#include <string>

#include "engine/ui/ui_event.h"
#include "minigames/common/mini_game_panel.h"

namespace WheelScale {

class WheelScaleUIMgr : public minigames::MiniGamePanel {
 public:
  static constexpr const char* kReviveAd = "ReviveAD";
  static inline engine::Ref<WheelScaleUIMgr> instance;

  engine::Ref<engine::GameObject> panFailObj;      // "PanFail"
  engine::Ref<engine::GameObject> panWinObj;       // "PanWin"
  engine::Ref<engine::GameObject> imgWinObj;       // "GameAnchor/imgWin"
  engine::Ref<engine::GameObject> imgFailObj;      // "GameAnchor/imgFail"
  engine::Ref<engine::GameObject> tipsObj;         // "GameAnchor/Tips"
  engine::Ref<engine::RectTransform> txtTimerTrm;  // "GameAnchor/txtTimer"
  engine::Ref<engine::Text> txtTimer;
  engine::Ref<engine::GameObject> btnPlayObj;       // "GameAnchor/BtnPlay"
  engine::Ref<engine::GameObject> rateBgObj;        // "GameAnchor/RateBg"
  engine::Ref<engine::RectTransform> imgRoadRtm;    // "GameAnchor/RateBg/imgRoad"
  engine::Ref<engine::RectTransform> imgPlayerRtm;  // ".../imgRoad/imgPlayer"
  engine::Ref<engine::RectTransform> imgAIRtm;      // ".../imgRoad/imgAI"
  engine::Ref<engine::Text> txtRank;                // "GameAnchor/RankBg/txtRank"
  engine::Ref<engine::Text> txtRankString;          // "GameAnchor/RankBg/txtRankString"
  engine::Ref<engine::Text> txtLevel;               // "GameAnchor/LevelBg/txtLevel"
  float imgRoadwWidth = 0.f;

  engine::UiEvent<float, bool> UpdateRateEvent;
  engine::UiEvent<bool> WinFailEvent;
  engine::UiEvent<bool> ResultShowEvent;

  // The wheel-scale value label, for the game manager.
  engine::Text* scaleText() const;

  void ShowPlayBtn();
  void OnBtnPlayClick();
  void UpdateMoveRate(float rate, bool isPlayer);
  void SetRankText();
  void ResultShow(bool isWin);
  void GameResult(bool isWin);
  void OnBtnReturnMainScene();
  void OnBtnRestartClick();
  void OnBtnNextClick();
  void OnBtnADReviveClick();
  void VideoCallback(const std::string& param);
  // The return button ("GameAnchor/BtnReturn", the base's m_goReturnMain) and the back key.
  void ButtonReturnMain() override { OnBtnReturnMainScene(); }

  // The scene is being reloaded from one of the own panels' buttons: later taps do nothing.
  bool isLeaving() const { return isLeaving_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindFields();
  // `page` names the page whose guard the button shares; nullptr: the button is its own page.
  void Wire(const char* path, const char* page, void (WheelScaleUIMgr::*handler)());
  // Reloads the running scene by its name, once.
  void ReloadScene();

  bool isLeaving_ = false;
};

}  // namespace WheelScale
