#pragma once
// The hub's heads-up display: gold, cars, income, best level, the oil-station badge, the boost
// buttons and countdowns, the hub's buttons and panels, and the tutorial's hub steps. The
// driver and the track cars reach it through `instance` and skip every call while no live HUD
// exists (mini-game scenes).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/multicast_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "minigames/common/mini_game.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Rovanta {

// The preference that holds how far the first-session guide has come (3 = finished).
inline constexpr const char* kGuideFinish = "GuideFinish";
// The mini-games in the hub's rotation: kMiniGameCount, from the kit's scene table.

class CarCtrl;
class EventMgr;

class UIMgr : public engine::Component {
 public:
  // The gold the test button adds: 33 nines.
  static constexpr const char* kTestGold = "999999999999999999999999999999999";
  // Seconds of a track car's refuel stop: the oil gauge runs out over this time.
  static constexpr float kRefuelSeconds = 6.f;
  // Distance the edge groups slide out of view.
  static constexpr float kEdgeSlide = 1000.f;

  static inline engine::Ref<UIMgr> instance;
  // Development runs (the command line's --dev) show the test button that adds gold; the game a
  // player gets never does.
  static inline bool isDevRun = false;
  // Where a world point appears in the main camera's view (0..1 from the lower-left), set by
  // whoever owns the camera. Unset, or answering nothing, the badges over the track keep the
  // places their layout gives them.
  static inline std::function<std::optional<engine::Vector3>(const engine::Vector3&)>
      worldToViewport;

  // Panels.
  engine::Ref<engine::GameObject> panShopUIObj;
  engine::Ref<engine::GameObject> panProfitUIObj;
  engine::Ref<engine::GameObject> panOilUIObj;
  engine::Ref<engine::GameObject> panSpeedUIObj;
  engine::Ref<engine::GameObject> panOfflineUIObj;
  engine::Ref<engine::GameObject> panCoinShopUIObj;
  engine::Ref<engine::GameObject> panRouletteUIObj;
  // The four groups of buttons along the screen edges.
  engine::Ref<engine::RectTransform> panTopTrm;
  engine::Ref<engine::RectTransform> panLeftTrm;
  engine::Ref<engine::RectTransform> panRightTrm;
  engine::Ref<engine::RectTransform> panBottomTrm;
  // The fold-out list of mini-game buttons: its background strip, the fold button's arrow and
  // the buttons in list order.
  engine::Ref<engine::RectTransform> btnBgRtm;
  engine::Ref<engine::RectTransform> unfoldImgRtm;
  std::vector<engine::Ref<engine::RectTransform>> btnMiniGames;
  engine::Ref<engine::Text> txtGold;
  engine::Ref<engine::Text> txtCarNum;
  engine::Ref<engine::Text> txtGoldSpeed;
  engine::Ref<engine::Text> txtMiniMaxLv;  // its parent is the whole badge
  // The double-income boost button.
  engine::Ref<engine::GameObject> coinBuffBtnObj;
  engine::Ref<engine::Text> txtCoinBuff;
  engine::Ref<engine::GameObject> buffVideoImg;
  engine::Ref<engine::Image> imgBuffBg;  // its object carries the clickable button
  std::string cBuffBgSprite;             // background while the boost is offered
  std::string sBuffBgSprite;             // background while the boost runs
  // The oil-station badge (the parent of txtOilNum) and its refuel gauge.
  engine::Ref<engine::Text> txtOilNum;
  engine::Ref<engine::Image> imgOilRate;
  // The inactive floating lap-income text; every paid lap shows a copy made by roundProfitPrefab
  // (a live object is never copied).
  engine::Ref<engine::Text> txtRoundProfit;
  engine::Prefab roundProfitPrefab;
  engine::Ref<engine::Transform> oilStationTrm;
  engine::Ref<engine::Transform> startTrm;
  engine::Ref<engine::RectTransform> oilCanvasTrm;  // its size is the reference of placements
  engine::Vector2 oilPlacedFor_{0.f};               // the size the track marks were placed for
  engine::Ref<engine::GameObject> superRoadsterBtnObj;
  std::deque<engine::Ref<CarCtrl>> oilCarQueue;
  bool isUnFoldMiniGame = false;
  engine::Ref<engine::Text> txtOilFullTime;  // its parent is the countdown badge
  engine::Ref<engine::GameObject> m_goOil;
  engine::Ref<engine::GameObject> m_goDoubleSpeed;
  // The test button that adds gold, shown in development runs only.
  engine::Ref<engine::GameObject> btnAddGoldObj;
  // Icons of the sound and vibration toggles.
  engine::Ref<engine::Image> imgSound;
  engine::Ref<engine::Image> imgVibrate;

  // Event handlers.
  void UpdateGold(bool isAdd);
  void CoinBuffTime(int time);
  void CoinBuffShow();
  void OfflineProfitShow(const std::string& goldStr);
  void UpdateCarNum();
  void UpdateProfitShow(const std::string& goldStr);
  void AddOilCarQueue(CarCtrl* car);

  // Called by the other hub parts.
  void UpdateCarSecondProfit();
  void UpdateOilFullTime(int second);
  void UpdateMiniMaxLv();
  void GuideTips();
  void GuideTipsOneCircle();
  void GuideTipsChallenge();
  void SetBtnSuperRoadsterShow(bool isShow);
  // The super roadster runs its laps now.
  static bool SuperRoadsterRuns();
  // The Turbo button's text while the super roadster runs: the start-line passes it has left.
  static std::string SuperRoadsterLapsText();
  void RemoveOilCarQueue();

  // Button handlers.
  void OnBtnCarShopClick();
  void OnBtnProfitUIClick();
  void OnBtnOilUIClick();
  void OnBtnSpeedUIClick();
  void OnBtnCoinShopClick();
  void OnBtnRouletteClick(bool isOpen);
  void OnBtnChallengeClick();
  // Starts a run at mini-game `gameID` (its scene number, 1 to 5): the revive flag cleared, the
  // rotation at that mini-game's place in its first turn, then the loading scene. Other ids do
  // nothing.
  void OnBtnMiniGameClick(int gameID);
  void OnBtnFoldClick();
  void OnBtnLimitDoubleClick();
  void OnBtnSuperRoadsterClick();
  void OnBtnAddGoldClick();
  // Sound on or off (stored, and applied at once); vibration for the mini-games ("Vibrate").
  void OnBtnSoundClick();
  void OnBtnVibrateClick();

  // The reward handler of the two boost videos.
  void VideoCallback(const std::string& param);
  // The double-income boost starts (after its video).
  void OpenCoinBuff();
  void HideCoinBuffBtn();
  // Restores the boost button's look from the driver's flags.
  void SetBuffBtn();
  // Slides the edge groups in (isShow) or out over `time` seconds; 0 places them at once.
  void FuncBtnsShow(bool isShow, float time);
  // Places the oil-station badge and the lap-income template over the track.
  void ChangeOilUI();
  void DelayAction(float dTime, std::function<void()> CallBack);

  // Points the tutorial's guide at `target` with the dim mask (isHide false) or the clear one;
  // a null target keeps the last hole. Nothing while the hub has no guide.
  static void GuideNext(engine::GameObject* target, bool isHide);
  // The child of the HUD at `path` ("PanShow/PanBottom/BtnTips"); nullptr when missing.
  engine::GameObject* Child(const char* path) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence UnfoldSequence();
  engine::Sequence FoldSequence();
  void RefreshToggles();
  void ShowOfferedLook();
  void ShowRunningLook();

  // The bus the handlers were added to: a later bus never loses handlers to our old tokens.
  EventMgr* subscribedEvents_ = nullptr;
  std::vector<EventToken> tokens_;
  uint64_t videoToken_ = 0;
};

}  // namespace Rovanta
