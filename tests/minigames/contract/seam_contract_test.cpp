// The contract every mini-game keeps with the player and the hub, run over all five games from
// one table: a page's button acts once however fast the thumb taps it, a thumb held through the
// countdown does not steer at "GO!", the second tap of the tap that closed a page reaches
// nothing, the win and the loss are each heard once, the back key is the return button (and on
// the win page the plain payout), and a damaged level file sends the player back to the hub
// with the save untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/store/stores.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game_panel.h"
#include "minigames/common/start_countdown.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/drift/drift_world.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/pickup/pickup_world.h"
#include "minigames/wheelscale/wheelscale_world.h"
#include "minigames/ballrace/road_chunks.h"
#include "minigames/pickup/pickup_levels.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "support/altered_assets.h"

namespace {

using engine::Vector2;

// ---- One row per game: how its player starts it, where the thumb rests on its field, what
// counts as steering, and how a test decides its end.

struct DriftGame {
  template <typename W>
  static void AwaitStart(W&) {}
  using World = drifttest::DriftWorld;
  static constexpr const char* kLevelFile = gameDirft::DriftRoads::kFile;
  static constexpr int kPosition = 1;
  static constexpr bool kCountsDown = true;
  static void Alone(World& w) { w.LoadStandalone(1); }
  static bool Start(World& w) { return w.StartRace(); }
  static engine::GameObject* StartButton() { return UIDirftRace::m_Instance->m_goGameStart->gameObject(); }
  static Vector2 Field() { return World::RoadPoint(); }
  static Vector2 Slide() { return {0.f, 0.f}; }
  static float Probe() { return static_cast<float>(::InputManager::Current()->m_carState); }
  static bool Steered(float atGo) { return Probe() != atGo; }
  static void End(bool win) { UIDirftRace::m_Instance->OnGameEnd(win); }
};

struct PickupGame {
  template <typename W>
  static void AwaitStart(W&) {}
  using World = pickuptest::PickupWorld;
  static constexpr const char* kLevelFile = PickMeUp::PickupLevels::kFile;
  static constexpr int kPosition = 2;
  static constexpr bool kCountsDown = true;
  static void Alone(World& w) { w.LoadStandalone(1); }
  static bool Start(World& w) {
    w.TapUi(StartButton());
    return w.RunUntil([] { return World::game().mGameState == PickMeUp::E_GameState::RunGame; }, 6.f);
  }
  static engine::GameObject* StartButton() { return World::panel().m_goGameStart->gameObject(); }
  static Vector2 Field() { return World::FieldPoint(); }
  static Vector2 Slide() { return {0.f, 0.f}; }
  static float Probe() { return World::player().runSpeed; }
  // Held, the car climbs to its top pace (about 29); let go it crawls at 5.
  static bool Steered(float) { return Probe() > 10.f; }
  static void End(bool win) { World::game().GameOver(win); }
};

struct BallRaceGame {
  template <typename W>
  static void AwaitStart(W&) {}
  using World = ballracetest::BallRaceWorld;
  static constexpr const char* kLevelFile = GameBallRace::RoadChunks::kFile;
  static constexpr int kPosition = 3;
  static constexpr bool kCountsDown = true;
  static void Alone(World& w) {
    w.LoadStandalone(1);
    World::ClearRoad();
  }
  static bool Start(World& w) { return w.StartRace(); }
  static engine::GameObject* StartButton() { return World::panel().m_goGameStart->gameObject(); }
  static Vector2 Field() { return World::ThumbRest(); }
  static Vector2 Slide() { return {-40.f, 0.f}; }
  static float Probe() { return World::CarAt().x; }
  static bool Steered(float atGo) { return std::abs(Probe() - atGo) > 0.3f; }
  static void End(bool win) { World::game().GameOver(win); }
};

struct WheelScaleGame {
  using World = wheelscaletest::WheelScaleWorld;
  static constexpr const char* kLevelFile = WheelScale::FloorPieces::kFile;
  static constexpr int kPosition = 4;
  static constexpr bool kCountsDown = true;
  static void Alone(World& w) { w.LoadStandalone(); }
  static void AwaitStart(World& w) { w.RunUntil([] { return World::Active(StartButton()); }, 5.f); }
  static bool Start(World& w) { return w.StartRace(); }
  static engine::GameObject* StartButton() { return World::panel().btnPlayObj; }
  static Vector2 Field() { return World::Grip(); }
  static Vector2 Slide() { return {0.f, 300.f}; }
  static float Probe() { return World::game().ScaleParam(); }
  static bool Steered(float atGo) { return std::abs(Probe() - atGo) > 1e-3f; }
  static void End(bool win) {
    WheelScale::WheelScaleUIMgr& ui = World::panel();
    // The order the race reports them in: the finish first on a win, the result first on a loss.
    if (win) {
      ui.ResultShowEvent.Invoke(true);
      ui.WinFailEvent.Invoke(true);
    } else {
      ui.WinFailEvent.Invoke(false);
      ui.ResultShowEvent.Invoke(false);
    }
  }
};

struct Match3DGame {
  template <typename W>
  static void AwaitStart(W&) {}
  using World = match3dtest::Match3DWorld;
  static constexpr const char* kLevelFile = Match3D::MatchLevels::kFile;
  static constexpr int kPosition = 5;
  static constexpr bool kCountsDown = false;  // the clock runs from the start tap
  static void Alone(World& w) { w.LoadStandalone(1); }
  static bool Start(World& w) {
    w.PressStart();
    return World::game().m_gameState == Match3D::GameState::RunGame;
  }
  static engine::GameObject* StartButton() { return World::panel().m_goGameStart->gameObject(); }
  static Vector2 Field() { return World::AsidePoint(0.f); }
  static Vector2 Slide() { return {0.f, 0.f}; }
  static float Probe() { return 0.f; }
  static bool Steered(float) { return false; }
  static void End(bool win) { World::panel().OnGameEnd(win); }
};

minigames::MiniGamePanel* Panel() { return engine::FindObjectOfType<minigames::MiniGamePanel>(); }
engine::GameObject* ReturnButton() { return Panel()->m_goReturnMain->gameObject(); }

int Plays(const std::string& clip) {
  int n = 0;
  for (const auto& record : engine::AudioSystem::Get().history()) n += record.clip == clip;
  return n;
}

// Runs `seconds` of frames; true if the game was steered at any of them.
template <typename Game>
bool SteeredWithin(typename Game::World& w, float atStart, float seconds) {
  bool steered = false;
  w.RunUntil([&] { return steered = Game::Steered(atStart); }, seconds);
  return steered;
}

template <typename Game>
class SeamContract : public ::testing::Test {
 protected:
  using World = typename Game::World;

  // The game from the hub at its position, waiting at its start.
  void FromHub() { ASSERT_TRUE(w.LoadFromHub(Game::kPosition)); }
  void StartFromHub() {
    FromHub();
    ASSERT_TRUE(Game::Start(w)) << "the game did not start";
  }
  // Waits out the time a person takes between deliberate taps.
  void Pause() { w.world.Frames(30); }

  World w;
};

using Games = ::testing::Types<DriftGame, PickupGame, BallRaceGame, WheelScaleGame, Match3DGame>;
class GameNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    if (std::is_same_v<T, DriftGame>) return "Drift";
    if (std::is_same_v<T, PickupGame>) return "Pickup";
    if (std::is_same_v<T, BallRaceGame>) return "BallRace";
    if (std::is_same_v<T, WheelScaleGame>) return "WheelScale";
    return "Match3D";
  }
};
TYPED_TEST_SUITE(SeamContract, Games, GameNames);

TYPED_TEST(SeamContract, ADoubleTapOnEveryPageButtonActsOnce) {
  using Game = TypeParam;
  using World = typename Game::World;
  auto& w = this->w;
  this->FromHub();
  // The start button: one countdown (or one clock), not two.
  w.DoubleTap(testsupport::PlayerHand::CentreOf(Game::StartButton()));
  if (Game::kCountsDown) {
    EXPECT_EQ(engine::FindObjectsOfType<StartCountdown>().size(), 1u);
    EXPECT_EQ(Panel()->phase(), minigames::GamePhase::Countdown);
    ASSERT_TRUE(w.RunUntil([] { return Panel()->phase() == minigames::GamePhase::Playing; }, 6.f));
  } else {
    EXPECT_EQ(Panel()->phase(), minigames::GamePhase::Playing);
  }
  this->Pause();

  // The return button: one return page; "Stay" closes it once, and the button works again.
  w.DoubleTap(testsupport::PlayerHand::CentreOf(ReturnButton()));
  EXPECT_EQ(World::PopupCount(), 1);
  ASSERT_NE(World::Popup("ReturnPage/BtnNo"), nullptr);
  this->Pause();
  w.DoubleTap(testsupport::PlayerHand::CentreOf(World::Popup("ReturnPage/BtnNo")));
  w.world.Frames(2);
  EXPECT_EQ(World::Popup("ReturnPage"), nullptr);
  EXPECT_NE(engine::Time::timeScale(), 0.f);
  this->Pause();
  w.TapUi(ReturnButton());
  ASSERT_NE(World::Popup("ReturnPage/BtnNo"), nullptr) << "the return button acts again";
  this->Pause();
  w.TapUi(World::Popup("ReturnPage/BtnNo"));
  w.world.Frames(2);

  // The loss: "No thanks" declines the revive; its second tap does not take the payout under it.
  Game::End(false);
  ASSERT_TRUE(w.RunUntil([] { return World::Popup("RevivePage/BtnNoThanks") != nullptr; }, 4.f));
  const std::string gold = Rovanta::DataMgr::instance->GetGold();
  this->Pause();
  w.DoubleTap(testsupport::PlayerHand::CentreOf(World::Popup("RevivePage/BtnNoThanks")));
  w.world.Frames(5);
  EXPECT_NE(World::Popup("SettlementPage/BtnReceive"), nullptr) << "the payout page waits";
  EXPECT_EQ(Rovanta::DataMgr::instance->GetGold(), gold) << "nothing paid by the second tap";
}

TYPED_TEST(SeamContract, ADoubleTapOnContinueMovesTheRotationOnOnce) {
  using Game = TypeParam;
  using World = typename Game::World;
  auto& w = this->w;
  this->StartFromHub();
  Game::End(true);
  ASSERT_TRUE(w.RunUntil([] { return World::Popup("WinPage/BtnContinue") != nullptr; }, 4.f));
  w.DoubleTap(testsupport::PlayerHand::CentreOf(World::Popup("WinPage/BtnContinue")));
  EXPECT_EQ(World::driver().MiniGameIndex, Game::kPosition + 1);
}

TYPED_TEST(SeamContract, AThumbHeldThroughTheCountdownDoesNotSteerUntilPutDownAgain) {
  using Game = TypeParam;
  if (!Game::kCountsDown) GTEST_SKIP() << "no countdown: the game starts from its button";
  auto& w = this->w;
  Game::Alone(w);
  Game::AwaitStart(w);
  w.TapUi(Game::StartButton());
  ASSERT_EQ(Panel()->phase(), minigames::GamePhase::Countdown);
  w.world.Frames(20);
  // The thumb comes down on the field while the numbers run, and stays through "GO!".
  w.Press(Game::Field());
  ASSERT_TRUE(w.RunUntil([] { return Panel()->phase() == minigames::GamePhase::Playing; }, 6.f));
  const float atGo = Game::Probe();
  bool steered = false;
  for (int i = 1; i <= 10; ++i) {
    w.MoveTo(Game::Field() + Game::Slide() * (static_cast<float>(i) / 10.f));
    steered = steered || Game::Steered(atGo);
  }
  EXPECT_FALSE(steered || SteeredWithin<Game>(w, atGo, 0.5f)) << "the held thumb steered";
  w.Release(Game::Field() + Game::Slide());

  // Put down again, the same thumb steers.
  const float before = Game::Probe();
  w.Press(Game::Field());
  bool steeredAgain = Game::Steered(before);
  for (int i = 1; i <= 10; ++i) {
    w.MoveTo(Game::Field() + Game::Slide() * (static_cast<float>(i) / 10.f));
    steeredAgain = steeredAgain || Game::Steered(before);
  }
  EXPECT_TRUE(steeredAgain || SteeredWithin<Game>(w, before, 0.5f)) << "a fresh touch must steer";
  w.Release(Game::Field() + Game::Slide());
}

TYPED_TEST(SeamContract, TheTapThatClosedTheReturnPageDoesNotReachTheGame) {
  using Game = TypeParam;
  using World = typename Game::World;
  auto& w = this->w;
  this->StartFromHub();
  this->Pause();
  w.TapUi(ReturnButton());
  ASSERT_NE(World::Popup("ReturnPage/BtnNo"), nullptr);
  this->Pause();
  const float atStay = Game::Probe();
  // "Stay", and the thumb's second tap lands on the field under where the page was.
  w.TapUi(World::Popup("ReturnPage/BtnNo"));
  w.world.Frames(6);  // a tenth of a second: a thumb's double tap
  w.Press(Game::Field());
  bool steered = Game::Steered(atStay);
  for (int i = 1; i <= 10; ++i) {
    w.MoveTo(Game::Field() + Game::Slide() * (static_cast<float>(i) / 10.f));
    steered = steered || Game::Steered(atStay);
  }
  EXPECT_FALSE(steered || SteeredWithin<Game>(w, atStay, 0.5f));
  EXPECT_EQ(Panel()->phase(), minigames::GamePhase::Playing);
  w.Release(Game::Field() + Game::Slide());
}

TYPED_TEST(SeamContract, TheWinAndTheLossAreEachHeardOnce) {
  using Game = TypeParam;
  struct Case {
    bool win;
    bool hub;
    const char* clip;
  } cases[] = {{true, true, "Sounds/ScreenWin"}, {false, true, "Sounds/ScreenFail"},
               {true, false, "Sounds/ScreenWin"}, {false, false, "Sounds/ScreenFail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + (c.hub ? " with the hub" : " alone"));
    typename Game::World w;
    if (c.hub) {
      ASSERT_TRUE(w.LoadFromHub(Game::kPosition));
    } else {
      Game::Alone(w);
    }
    ASSERT_TRUE(Game::Start(w));
    engine::AudioSystem::Get().ClearHistory();
    Game::End(c.win);
    w.world.RunFor(3.f);
    // With the hub the result popup sounds the end; alone the game's own page does, if it has
    // an end sound at all.
    if (c.hub) {
      EXPECT_EQ(Plays(c.clip), 1);
    } else {
      EXPECT_LE(Plays(c.clip), 1);
    }
    EXPECT_EQ(Plays(c.win ? "Sounds/ScreenFail" : "Sounds/ScreenWin"), 0);
  }
}

TYPED_TEST(SeamContract, TheBackKeyIsTheReturnButtonAndOnTheWinPageThePlainPayout) {
  using Game = TypeParam;
  using World = typename Game::World;
  auto& w = this->w;
  this->StartFromHub();
  auto back = [&] {
    engine::InputSystem::Get().PushKeyDown(engine::KeyCode::Escape);
    w.world.Frame();
    engine::InputSystem::Get().PushKeyUp(engine::KeyCode::Escape);
    w.world.Frame();
  };
  // Mid-game: the return page, and back again stays.
  back();
  ASSERT_NE(World::Popup("ReturnPage"), nullptr) << "the back key opens the return page";
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  back();
  w.world.Frames(2);
  EXPECT_EQ(World::Popup("ReturnPage"), nullptr);
  EXPECT_NE(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(engine::Engine::Get().quitRequested()) << "the app stays";

  // On the win page: the run's gold is paid (without the video) and the hub comes back. A car
  // on the hub's track earns the run something.
  Rovanta::DataMgr::instance->AddOwnCarList(3);
  Game::End(true);
  ASSERT_TRUE(w.RunUntil([] { return World::Popup("WinPage/BtnReceive") != nullptr; }, 4.f));
  const std::string before = Rovanta::DataMgr::instance->GetGold();
  const std::string won = engine::FindObjectOfType<Rovanta::UIResultCtrl>()->resultGold;
  ASSERT_NE(won, "0") << "a win that pays nothing would show no payout";
  back();
  EXPECT_EQ(Rovanta::DataMgr::instance->GetGold(), Rovanta::GoldStringUtil::NumberStringPlus(before, won))
      << "the win was paid, once and without the video";
  EXPECT_EQ(World::driver().MiniGameIndex, 0);
  ASSERT_TRUE(w.RunUntil([] { return World::ActiveScene() == 0; }, 20.f));
  EXPECT_FALSE(engine::Engine::Get().quitRequested());
  // On the hub's own screen the back key quits, as it always did.
  back();
  EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TYPED_TEST(SeamContract, ADamagedLevelFileSendsThePlayerBackToTheHubWithTheSaveUntouched) {
  using Game = TypeParam;
  using World = typename Game::World;
  auto& w = this->w;
  const testsupport::AlteredAssets assets(w.world.dataDir(), Game::kLevelFile, std::string("{\"broken\": "));
  engine::SceneManager::LoadSceneImmediate(0);
  w.world.RunFor(1.f);
  ASSERT_TRUE(Rovanta::ProjectMgr::instance);
  const nlohmann::json before = engine::Stores::DumpJson();
  w.driver().MiniGameIndex = Game::kPosition;
  w.driver().LoadLoadingScene();
  bool visited = false;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        visited = visited || World::ActiveScene() == World::kBuildIndex;
        return visited && World::ActiveScene() == 0;
      },
      30.f));
  EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(Game::kLevelFile), std::string::npos)
      << minigames::LevelLoadFailure::CurrentMessage();
  EXPECT_EQ(engine::Stores::DumpJson()["save"], before["save"]);
}

}  // namespace
