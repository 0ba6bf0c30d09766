/*
 * Runs the hub's HUD: labels, panels, boost buttons, the oil-station badge, the fold-out mini-game
 * list and the tutorial's steps. Start subscribes to the hub events, fills the labels and slides
 * the edge groups in; from then on events and taps change the HUD, while Update follows the oil
 * queue and the canvas size. Boosts go through a rewarded video: the tap registers VideoCallback,
 * and the reward starts the cooldown and the boost. The managers are looked up at each use and may
 * be absent, in which case a label falls back to a default or the step is skipped.
 */
#include "hub_ui/ui_mgr.h"

#include <algorithm>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "economy/reward_pacer.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/text_format.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/car_ctrl.h"
#include "minigames/common/mini_game.h"
#include "hub/project_mgr.h"
#include "hub_ui/gold_text_action.h"
#include "hub_ui/guide_managers.h"
#include "hub_ui/guide_ui_list.h"
#include "hub_ui/hud_layout.h"
#include "hub_ui/ui_offline_ctrl.h"
#include "hub_ui/save_notice.h"
#include "services/audio_mgr.h"
#include "services/haptics.h"
#include "services/sdk_mgr.h"

namespace Rovanta {

namespace {

// Paths from the HUD's own transform, looked up by Child when a tutorial step needs them. Renaming
// a node in the layout leaves its step without a target and logs a warning.
constexpr const char* kCarShopButton = "PanShow/PanBottom/BtnCarShop";
constexpr const char* kTipsButton = "PanShow/PanBottom/BtnTips";
constexpr const char* kTipsBanner = "PanShow/PanTop/ImageTips";
constexpr const char* kChallengeButton = "PanShow/PanRight/BtnChallengeTips";
// The hub track's marks, by name.
constexpr const char* kOilStationName = "OilStation";
constexpr const char* kStartLineName = "StartLine";
// Placements over the track in canvas units (the track keeps its size in canvas units on every
// screen shape): 75 above the oil station, 50 left of the start line.
constexpr float kOilBadgeLift = 75.f;
constexpr float kProfitTextShift = 50.f;
// The floating lap income rises 55 units while it grows, then holds.
constexpr float kProfitTextRise = 55.f;
// Growing and holding together give a floating label one second of life.
constexpr float kProfitTextGrow = 0.5f;
constexpr float kProfitTextHold = 0.5f;
// The tutorial's steps run just after the tap or event that starts them.
constexpr float kGuideStepDelay = 0.01f;
constexpr float kFirstGuideDelay = 0.5f;

// A player with no stored value is at stage 0. Start acts on stages up to 1, and
// OnBtnChallengeClick stores 3.
int GuideStage() { return engine::PlayerPrefs::GetInt(kGuideFinish, 0); }

// Null also comes back when the object has a plain transform, so callers need to test only the
// result.
engine::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

// A badge is the parent of its label, so switching the parent hides the number together with
// whatever frames it.
engine::GameObject* ParentObject(engine::Component* c) {
  if (!c || !c->transform()->parent()) return nullptr;
  return c->transform()->parent()->gameObject();
}

void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

void SetInteractable(engine::Image* image, bool on) {
  if (!image) return;
  if (auto* button = image->GetComponent<engine::Button>()) button->SetInteractable(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and the frame

void UIMgr::Start() {
  // The first HUD to start keeps the slot; a later one does not replace it.
  if (!instance) instance = this;
  gameObject()->AddComponent<SaveNotice>();

  if (EventMgr* events = EventMgr::instance.get()) {
    // Remembered so that OnDestroy gives the tokens back only to the manager that issued them.
    subscribedEvents_ = events;
    // The order matters: OnDestroy pairs tokens_[0] to tokens_[6] with these events by position. A
    // new subscription needs its place there too, and the expected count of 7 raised.
    tokens_ = {
        events->UpdateGoldEvent.Subscribe([this](bool isAdd) { UpdateGold(isAdd); }),
        events->CoinBuffTimeEvent.Subscribe([this](int time) { CoinBuffTime(time); }),
        events->CoinBuffShowEvent.Subscribe([this] { CoinBuffShow(); }),
        events->OfflineProfitEvent.Subscribe(
            [this](const std::string& gold) { OfflineProfitShow(gold); }),
        events->UpdateCarNumEvent.Subscribe([this] { UpdateCarNum(); }),
        events->UpdateProfitShowEvent.Subscribe(
            [this](const std::string& gold) { UpdateProfitShow(gold); }),
        events->AddOilCarQueueEvent.Subscribe([this](CarCtrl* car) { AddOilCarQueue(car); }),
    };
  } else {
    engine::LogWarning("UIMgr: no hub events; the HUD shows what it reads at start only");
  }

  oilCarQueue.clear();
  // The track's marks, when the scene did not hand them over (a scene being built cannot be
  // searched yet; by now it can).
  if (!oilStationTrm) {
    if (engine::GameObject* station = engine::GameObject::Find(kOilStationName)) {
      oilStationTrm = station->transform();
    }
  }
  if (!startTrm) {
    if (engine::GameObject* start = engine::GameObject::Find(kStartLineName)) {
      startTrm = start->transform();
    }
  }
  if (DataMgr::instance) DataMgr::instance->GetInitGold();
  UpdateGold(true);
  UpdateCarNum();
  UpdateMiniMaxLv();
  DelayAction(1.f, [this] { UpdateCarSecondProfit(); });
  SetBuffBtn();
  // The first call puts the groups off their edges at once, which gives the second a place to
  // slide in from over half a second.
  FuncBtnsShow(false, 0);
  FuncBtnsShow(true, 0.5f);
  ChangeOilUI();
  SetActive(btnAddGoldObj, isDevRun);
  RefreshToggles();

  const int stage = GuideStage();
  if (stage <= 0) {
    DelayAction(kFirstGuideDelay, [this] { GuideNext(Child(kCarShopButton), false); });
  }
  // At this stage the guide is hidden and the game's clock runs at double speed.
  if (stage == 1) {
    GuideNext(nullptr, true);
    engine::Time::SetTimeScale(2);
  }
}

void UIMgr::OnDestroy() {
  EventMgr* events = EventMgr::instance.get();
  // tokens_ is empty when Start found no event manager, and the size check then keeps the indexing
  // below within bounds.
  if (events && events == subscribedEvents_ && tokens_.size() == 7) {
    events->UpdateGoldEvent.Unsubscribe(tokens_[0]);
    events->CoinBuffTimeEvent.Unsubscribe(tokens_[1]);
    events->CoinBuffShowEvent.Unsubscribe(tokens_[2]);
    events->OfflineProfitEvent.Unsubscribe(tokens_[3]);
    events->UpdateCarNumEvent.Unsubscribe(tokens_[4]);
    events->UpdateProfitShowEvent.Unsubscribe(tokens_[5]);
    events->AddOilCarQueueEvent.Unsubscribe(tokens_[6]);
  }
  tokens_.clear();
  subscribedEvents_ = nullptr;
  // A token of 0 means that no video reward is awaited.
  if (SdkMgr* ads = SdkMgr::instance.get(); ads && videoToken_ != 0) {
    ads->onGetReward.Remove(videoToken_);
  }
}

void UIMgr::Update() {
  // A new screen shape (a resized window) moves the track under the canvas: follow it.
  if (oilCanvasTrm && oilCanvasTrm->rect().size() != oilPlacedFor_) ChangeOilUI();
  engine::GameObject* badge = ParentObject(txtOilNum);
  // A car destroyed while queued (its scene going) leaves the queue quietly.
  while (!oilCarQueue.empty() && !oilCarQueue.front()) oilCarQueue.pop_front();
  if (oilCarQueue.empty()) {
    if (txtOilNum) txtOilNum->SetText("0");
    SetActive(badge, false);
    oilCarQueue.clear();
    return;
  }
  SetActive(badge, true);
  CarCtrl* head = oilCarQueue.front();
  const float idle = head->IdleTimeCount();
  // An idle time of 0 fills the image, half of kRefuelSeconds gives 0.5 and the full
  // kRefuelSeconds gives 0.
  if (imgOilRate) imgOilRate->SetFillAmount(1.f - idle / kRefuelSeconds);
  if (txtOilNum) txtOilNum->SetText(std::to_string(oilCarQueue.size()));
  // At -1 the head car leaves the queue. The formula above would give more than 1 for that value,
  // so the fill is set to 0 here. The next car is drawn at the next Update.
  if (idle == -1.f) {
    if (imgOilRate) imgOilRate->SetFillAmount(0);
    RemoveOilCarQueue();
  }
}

// A missing node is logged and answered with null, which SetActive and GuideNext both accept.
engine::GameObject* UIMgr::Child(const char* path) const {
  engine::Transform* t = transform()->Find(path);
  if (!t) {
    engine::LogWarning("UIMgr: the HUD has no '{}'", path);
    return nullptr;
  }
  return t->gameObject();
}

void UIMgr::DelayAction(float dTime, std::function<void()> CallBack) {
  DelayCall(dTime, std::move(CallBack));
}

// ---------------------------------------------------------------------------------------------
// Labels

void UIMgr::UpdateGold(bool isAdd) {
  if (!txtGold) return;
  const std::string gold = DataMgr::instance ? DataMgr::instance->GetGold() : "0";
  txtGold->SetText(GoldStringUtil::NormalizeGold(gold));
  // isAdd affects only this animation; the text is the full current amount either way.
  GoldTextAction(txtGold, isAdd);
}

void UIMgr::UpdateCarNum() {
  if (!txtCarNum) return;
  const size_t count = DataMgr::instance ? DataMgr::instance->GetOwnCarList().size() : 0;
  txtCarNum->SetText(std::to_string(count));
}

void UIMgr::UpdateCarSecondProfit() {
  if (!txtGoldSpeed) return;
  const std::string perSecond =
      ProjectMgr::instance ? ProjectMgr::instance->GetCarSecondProfit() : std::string("0");
  txtGoldSpeed->SetText(GoldStringUtil::NormalizeGold(perSecond) + "/S");
  GoldTextAction(txtGoldSpeed, true);
}

void UIMgr::UpdateMiniMaxLv() {
  const int best = DataMgr::instance ? DataMgr::instance->GetMiniGameIndex() : 0;
  engine::GameObject* badge = ParentObject(txtMiniMaxLv);
  // A best of 0 hides the whole badge instead of showing "Best Lv0".
  if (best == 0) {
    SetActive(badge, false);
    return;
  }
  SetActive(badge, true);
  if (txtMiniMaxLv) txtMiniMaxLv->SetText("Best Lv" + std::to_string(best));
}

void UIMgr::UpdateOilFullTime(int second) {
  engine::GameObject* badge = ParentObject(txtOilFullTime);
  if (second <= 0) {
    SetActive(badge, false);
    SetActive(m_goOil, false);
    return;
  }
  SetActive(badge, true);
  SetActive(m_goOil, true);
  if (txtOilFullTime) {
    // 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05".
    txtOilFullTime->SetText(engine::FormatD2(second / 60 % 60) + ":" +
                            engine::FormatD2(second % 60));
  }
}

void UIMgr::UpdateProfitShow(const std::string& goldStr) {
  // txtRoundProfit only marks the place, which ChangeOilUI keeps at the start line. What floats is
  // a fresh clone under the same parent, so several incomes can be in the air at once.
  engine::RectTransform* templ = RectOf(txtRoundProfit);
  if (!templ || !roundProfitPrefab || !oilCanvasTrm) return;
  const engine::Vector2 p = templ->anchoredPosition();
  engine::GameObject* clone = engine::Instantiate(roundProfitPrefab, templ->parent());
  auto* rect = dynamic_cast<engine::RectTransform*>(clone->transform());
  if (auto* text = clone->GetComponent<engine::Text>()) text->SetText(goldStr);
  rect->SetLocalRotation(engine::QuaternionIdentity());
  // Starts at nothing, since the first tween grows it to full size.
  rect->SetLocalScale(engine::Vector3(0.f));
  rect->SetAnchoredPosition(p);
  clone->SetActive(true);

  const float rise = kProfitTextRise;
  // Insert at 0 runs the rise beside the growth instead of after it. The second scale goes from 1
  // to 1 and only fills time: growth ends at 0.5 s, the hold at 1 s, and then the clone is
  // destroyed.
  engine::DOTween::Sequence()
      .Append(engine::DOScale(rect, 1.f, kProfitTextGrow))
      .Insert(0, DOAnchorPosY(rect, p.y + rise, kProfitTextGrow))
      .Append(engine::DOScale(rect, 1.f, kProfitTextHold))
      .AppendCallback([clone = engine::Ref<engine::GameObject>(clone)] {
        // The reference is empty if the clone went earlier, for instance with its scene.
        if (clone) engine::Destroy(clone);
      });
}

// ---------------------------------------------------------------------------------------------
// Oil station

void UIMgr::AddOilCarQueue(CarCtrl* car) {
  // Null is kept out because Update reads an empty entry at the front as a destroyed car.
  if (car) oilCarQueue.emplace_back(car);
}

void UIMgr::RemoveOilCarQueue() {
  // pop_front on an empty queue is undefined behaviour, so a call with nothing queued does
  // nothing.
  if (!oilCarQueue.empty()) oilCarQueue.pop_front();
}

void UIMgr::ChangeOilUI() {
  if (!oilCanvasTrm) return;
  if (!worldToViewport) {
    engine::Log("UIMgr: no camera to place the oil-station badge by; the layout's places stay");
    return;
  }
  const engine::Vector2 size = oilCanvasTrm->rect().size();
  // Recorded before the marks are looked at, so a missing mark does not make Update repeat the
  // placing each frame.
  oilPlacedFor_ = size;
  engine::GameObject* badgeObject = ParentObject(txtOilNum);
  auto* badge =
      badgeObject ? dynamic_cast<engine::RectTransform*>(badgeObject->transform()) : nullptr;
  if (badge && oilStationTrm) {
    // The viewport point is a fraction of the canvas. On a 1080 x 1920 canvas, (0.5, 0.25) puts
    // the badge at x 540 and y 480 + 75 = 555. With no answer the badge stays where it is.
    if (auto v = worldToViewport(oilStationTrm->position())) {
      badge->SetAnchoredPosition3D(
          engine::Vector3(v->x * size.x, v->y * size.y + kOilBadgeLift, 0));
    }
  }
  // Moves the template that UpdateProfitShow copies its position from. On a canvas 1080 wide, a
  // start line at 0.5 gives x = 540 - 50 = 490.
  if (engine::RectTransform* templ = RectOf(txtRoundProfit); templ && startTrm) {
    if (auto v = worldToViewport(startTrm->position())) {
      templ->SetAnchoredPosition3D(
          engine::Vector3(v->x * size.x - kProfitTextShift, v->y * size.y, 0));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The double-income boost and the super roadster

void UIMgr::ShowOfferedLook() {
  // Sets the same four things as ShowRunningLook, with opposite values, so either look can follow
  // the other without leftovers.
  SetInteractable(imgBuffBg, true);
  if (imgBuffBg) imgBuffBg->SetSprite(cBuffBgSprite);
  SetActive(buffVideoImg, true);
  if (txtCoinBuff) txtCoinBuff->gameObject()->SetActive(false);
}

void UIMgr::ShowRunningLook() {
  SetInteractable(imgBuffBg, false);
  if (imgBuffBg) imgBuffBg->SetSprite(sBuffBgSprite);
  SetActive(buffVideoImg, false);
  if (txtCoinBuff) txtCoinBuff->gameObject()->SetActive(true);
}

void UIMgr::OnBtnLimitDoubleClick() {
  // Only checked here; the cooldown starts in VideoCallback, so a video that brings no reward
  // costs the player nothing.
  if (!RewardPacer::IsReady(RewardOffer::CoinBuff)) return;
  SdkMgr* ads = SdkMgr::instance.get();
  if (!ads) {
    engine::LogWarning("UIMgr: no ads bridge; the double-income video cannot be asked for");
    return;
  }
  // Clears handlers left by earlier requests, so tapping again after an unrewarded video does not
  // make one reward count twice.
  ads->onGetReward.Clear();
  // Holds a reference instead of a bare pointer because the HUD may be destroyed before the reward
  // arrives.
  videoToken_ = ads->onGetReward.Add([self = engine::Ref<UIMgr>(this)](const std::string& id) {
    if (self) self->VideoCallback(id);
  });
  // Comes after the handler is added, so a reward is heard however soon it arrives.
  ads->ShowAd(AdType::Video, SdkMgr::kCoinBuffAD);
}

void UIMgr::OnBtnSuperRoadsterClick() {
  // A running boost blocks the button as well as the cooldown, so a second video cannot reset the
  // lap count midway.
  if (SuperRoadsterRuns() || !RewardPacer::IsReady(RewardOffer::SuperRoadster)) return;
  SdkMgr* ads = SdkMgr::instance.get();
  if (!ads) {
    engine::LogWarning("UIMgr: no ads bridge; the super-roadster video cannot be asked for");
    return;
  }
  ads->onGetReward.Clear();
  videoToken_ = ads->onGetReward.Add([self = engine::Ref<UIMgr>(this)](const std::string& id) {
    if (self) self->VideoCallback(id);
  });
  ads->ShowAd(AdType::Video, SdkMgr::kSuperRoadsterAD);
}

// The id tells which boost was paid for. An unknown id grants nothing, but the handler is still
// removed.
void UIMgr::VideoCallback(const std::string& param) {
  if (param == SdkMgr::kCoinBuffAD) {
    RewardPacer::Take(RewardOffer::CoinBuff);
    OpenCoinBuff();
  } else if (param == SdkMgr::kSuperRoadsterAD) {
    // The button stays in its place in the column and shows the laps the boost has left.
    RewardPacer::Take(RewardOffer::SuperRoadster);
    if (ProjectMgr* driver = ProjectMgr::instance.get()) {
      driver->IsOpenSuperRoadster = true;
      // Laps are counted up from 0, so the boost starts with its full kSuperRoadsterPasses.
      driver->SuperRoadsterRound = 0;
    }
  }
  if (SdkMgr* ads = SdkMgr::instance.get()) ads->onGetReward.Remove(videoToken_);
  // Back to 0 so that OnDestroy does not try to remove the handler again.
  videoToken_ = 0;
}

void UIMgr::OpenCoinBuff() {
  SetInteractable(imgBuffBg, false);
  if (ProjectMgr* driver = ProjectMgr::instance.get()) driver->OpenCoinBuff();
  if (imgBuffBg) imgBuffBg->SetSprite(sBuffBgSprite);
  SetActive(buffVideoImg, false);
  // Without a ConfigMgr the default in GameConfig is used.
  const int seconds = ConfigMgr::instance ? ConfigMgr::instance->gameInfoConfig().doubleBuffTime
                                          : GameConfig{}.doubleBuffTime;
  if (txtCoinBuff) {
    // Shows the full time until the first CoinBuffTime call replaces it.
    txtCoinBuff->SetText(":" + std::to_string(seconds));
    txtCoinBuff->gameObject()->SetActive(true);
  }
}

void UIMgr::CoinBuffTime(int time) {
  if (txtCoinBuff) txtCoinBuff->SetText(":" + std::to_string(std::max(time, 0)));
  // The label stands at ":0" for one more second before the button returns to its offered look.
  if (time <= 0) DelayAction(1.f, [this] { HideCoinBuffBtn(); });
}

void UIMgr::HideCoinBuffBtn() {
  // The resting button keeps its place in the column: it shows the time until it is free again
  // (RewardCountdown) instead of leaving a hole.
  ShowOfferedLook();
  if (ProjectMgr* driver = ProjectMgr::instance.get()) driver->IsBuffHideCountTime = true;
}

void UIMgr::CoinBuffShow() { SetActive(coinBuffBtnObj, true); }

// Matches the button to the state ProjectMgr already holds when the HUD starts. The hide check
// comes second, so with both flags set the offered look wins.
void UIMgr::SetBuffBtn() {
  ProjectMgr* driver = ProjectMgr::instance.get();
  if (!driver) return;
  if (driver->IsOpenCoinBuff) ShowRunningLook();
  if (driver->IsBuffHideCountTime) {
    if (imgBuffBg) imgBuffBg->SetSprite(cBuffBgSprite);
    HideCoinBuffBtn();
  }
}

void UIMgr::SetBtnSuperRoadsterShow(bool isShow) { SetActive(superRoadsterBtnObj, isShow); }

std::string UIMgr::SuperRoadsterLapsText() {
  ProjectMgr* driver = ProjectMgr::instance.get();
  // Clamped at 0, so a round past the last pass reads "x10: 0 laps"; one pass left reads "x10: 1
  // lap".
  const int left = driver ? std::max(0, ProjectMgr::kSuperRoadsterPasses - driver->SuperRoadsterRound) : 0;
  return "x10: " + std::to_string(left) + (left == 1 ? " lap" : " laps");
}

bool UIMgr::SuperRoadsterRuns() {
  ProjectMgr* driver = ProjectMgr::instance.get();
  return driver && driver->IsOpenSuperRoadster;
}

// ---------------------------------------------------------------------------------------------
// Panels and buttons

void UIMgr::OnBtnCarShopClick() { SetActive(panShopUIObj, true); }
void UIMgr::OnBtnProfitUIClick() { SetActive(panProfitUIObj, true); }
void UIMgr::OnBtnOilUIClick() { SetActive(panOilUIObj, true); }
void UIMgr::OnBtnSpeedUIClick() { SetActive(panSpeedUIObj, true); }
void UIMgr::OnBtnCoinShopClick() { SetActive(panCoinShopUIObj, true); }
void UIMgr::OnBtnRouletteClick(bool isOpen) { SetActive(panRouletteUIObj, isOpen); }

void UIMgr::OfflineProfitShow(const std::string& goldStr) {
  if (!panOfflineUIObj) {
    engine::LogWarning("UIMgr: no offline panel; {} gold not shown", goldStr);
    return;
  }
  // The search includes inactive objects because the panel may still be hidden. It is filled
  // before it is shown, so the player does not see an old amount.
  if (auto* panel = panOfflineUIObj->GetComponentInChildren<UIOfflineCtrl>(true)) {
    panel->Init(goldStr);
  } else {
    engine::LogWarning("UIMgr: the offline panel has no UIOfflineCtrl");
  }
  SetActive(panOfflineUIObj, true);
}

void UIMgr::OnBtnChallengeClick() {
  ProjectMgr::IsRevive = false;
  if (ProjectMgr* driver = ProjectMgr::instance.get()) {
    // Position and run start are set together, so the run begins at the first mini-game with
    // nothing counted as already won.
    driver->MiniGameIndex = 1;
    driver->RunStartIndex = 1;
    driver->LoadLoadingScene();
  } else {
    // Without ProjectMgr the loading scene is opened directly by its number.
    engine::SceneManager::LoadSceneAsync(static_cast<int>(MiniGame::Loading));
  }
  // From stage 3 on, Start shows no guide step.
  engine::PlayerPrefs::SetInt(kGuideFinish, 3);
}

void UIMgr::OnBtnMiniGameClick(int gameID) {
  // Valid numbers run from 1 to kMiniGameCount; others are logged and leave the hub as it is.
  if (gameID < 1 || gameID > kMiniGameCount) {
    engine::LogWarning("UIMgr: no mini-game {} to start", gameID);
    return;
  }
  ProjectMgr::IsRevive = false;
  if (ProjectMgr* driver = ProjectMgr::instance.get()) {
    // In the rotation's first turn the position of a mini-game is its scene number. The run
    // pays only for what is won from here on (ProjectMgr::PaidPosition).
    driver->MiniGameIndex = gameID;
    driver->RunStartIndex = gameID;
    driver->LoadLoadingScene();
  } else {
    engine::SceneManager::LoadSceneAsync(static_cast<int>(MiniGame::Loading));
  }
}

void UIMgr::OnBtnAddGoldClick() {
  // Start hides the button outside development runs; this check also stops calls that reach the
  // method another way.
  if (!isDevRun) return;
  if (DataMgr::instance) DataMgr::instance->SetGold(kTestGold, false);
  UpdateGold(true);
}

void UIMgr::OnBtnSoundClick() {
  AudioMgr::SetIsAudio(!AudioMgr::GetIsAudio());
  // Reads the setting back instead of assuming the flip, so the icon shows what is stored.
  RefreshToggles();
}

void UIMgr::OnBtnVibrateClick() {
  Haptics::SetIsVibrate(!Haptics::GetIsVibrate());
  RefreshToggles();
}

void UIMgr::RefreshToggles() {
  if (imgSound) imgSound->SetSprite(AudioMgr::GetIsAudio() ? "Icons/SoundOn" : "Icons/SoundOff");
  if (imgVibrate) {
    imgVibrate->SetSprite(Haptics::GetIsVibrate() ? "Icons/VibrationOn" : "Icons/VibrationOff");
  }
}

// ---------------------------------------------------------------------------------------------
// Edge groups and the fold-out list

void UIMgr::FuncBtnsShow(bool isShow, float time) {
  // One edge group: the axis it moves along and its offset on that axis when hidden. Offset 0 is
  // its shown place.
  struct Slide {
    engine::RectTransform* rect;
    bool vertical;
    float hidden;
  };
  // Each sign points outwards: up for the top, left for the left side, and so on. A group moved to
  // another edge needs its sign and axis changed.
  const Slide slides[] = {{panTopTrm, true, kEdgeSlide},
                          {panLeftTrm, false, -kEdgeSlide},
                          {panRightTrm, false, kEdgeSlide},
                          {panBottomTrm, true, -kEdgeSlide}};
  for (const Slide& s : slides) {
    if (!s.rect) continue;
    const float to = isShow ? 0.f : s.hidden;
    // With no time the position is set within the call, without a tween, which is what Start's
    // first call relies on.
    if (time <= 0) {
      engine::Vector2 p = s.rect->anchoredPosition();
      (s.vertical ? p.y : p.x) = to;
      s.rect->SetAnchoredPosition(p);
    } else if (s.vertical) {
      DOAnchorPosY(s.rect, to, time);
    } else {
      DOAnchorPosX(s.rect, to, time);
    }
  }
}

void UIMgr::OnBtnFoldClick() {
  // Flipped first, so the sequence chosen below leads to the new state.
  isUnFoldMiniGame = !isUnFoldMiniGame;
  StartSequence(isUnFoldMiniGame ? UnfoldSequence() : FoldSequence());
}

engine::Sequence UIMgr::UnfoldSequence() {
  if (unfoldImgRtm) engine::DOLocalRotate(unfoldImgRtm, engine::Vector3(0, 0, 90), 0.1f);
  for (auto& button : btnMiniGames) {
    // Shrunk before they are activated below, so no button flashes at full size before it grows.
    if (button) button->SetLocalScale(engine::Vector3(0.f));
  }
  if (btnBgRtm) {
    // Only the height starts at 0, so the background opens along one axis while its width stays.
    btnBgRtm->SetLocalScale(engine::Vector3(1, 0, 1));
    engine::DOScaleY(btnBgRtm, 1.f, 0.2f);
  }
  co_await engine::NextFrame();
  for (size_t i = 0; i < btnMiniGames.size(); ++i) {
    if (engine::RectTransform* button = btnMiniGames[i]) {
      button->gameObject()->SetActive(true);
      engine::DOScale(button, 1.f, 0.2f);
    }
    // The wait is much shorter than the 0.2 s growth, so the buttons overlap in a ripple instead
    // of opening one by one.
    co_await engine::WaitSeconds(0.01f);
  }
}

engine::Sequence UIMgr::FoldSequence() {
  if (unfoldImgRtm) engine::DOLocalRotate(unfoldImgRtm, engine::Vector3(0, 0, -90), 0.1f);
  // Closes from the last button to the first. Testing before decrementing keeps the unsigned index
  // from wrapping: three buttons give 2, 1, 0, and an empty list skips the loop.
  for (size_t i = btnMiniGames.size(); i-- > 0;) {
    if (engine::RectTransform* button = btnMiniGames[i]) engine::DOScale(button, 0.f, 0.2f);
    co_await engine::WaitSeconds(0.01f);
    // Read again after the wait, because the button may have been destroyed meanwhile.
    if (engine::RectTransform* button = btnMiniGames[i]) button->gameObject()->SetActive(false);
  }
  if (btnBgRtm) engine::DOScaleY(btnBgRtm, 0.f, 0.2f);
}

// ---------------------------------------------------------------------------------------------
// The tutorial's hub steps

void UIMgr::GuideTips() {
  DelayAction(kGuideStepDelay, [this] {
    // The banner goes away before the guide points at the tips button.
    SetActive(Child(kTipsBanner), false);
    GuideNext(Child(kTipsButton), false);
  });
}

void UIMgr::GuideTipsOneCircle() {
  DelayAction(kGuideStepDelay, [this] {
    // The clock runs at triple speed while the banner is up and the guide is hidden.
    engine::Time::SetTimeScale(3);
    SetActive(Child(kTipsBanner), true);
    GuideNext(nullptr, true);
  });
}

void UIMgr::GuideTipsChallenge() {
  DelayAction(kGuideStepDelay, [this] { GuideNext(Child(kChallengeButton), false); });
}

// Hands the tutorial its next target. Start and GuideTipsOneCircle pass null with isHide true to
// have no target; a null from Child arrives here the same way, but with isHide false.
void UIMgr::GuideNext(engine::GameObject* target, bool isHide) {
  GuideManagers* guide = GuideManagers::m_Instance.get();
  if (!guide) {
    engine::Log("UIMgr: no tutorial guide in this scene");
    return;
  }
  GuideUIList* list = nullptr;
  if (target) {
    list = target->GetComponent<GuideUIList>();
    if (!list) {
      // A target without a GuideUIList gets one on first use, pointing at itself. Later steps on
      // the same target reuse it, and one already there keeps its own go.
      list = target->AddComponent<GuideUIList>();
      list->go = target;
    }
  }
  guide->Next(list, isHide);
}

}  // namespace Rovanta
