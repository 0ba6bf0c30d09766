// The drift race on its own (no hub), through the real scene and a player's taps: the countdown
// and the start at double speed, the first-corner tip, checkpoints in order, a fall that ends the
// race once, the stored level after a win and a loss, the roads of levels 12 and above, the
// follow camera after a reset, and the race's gravity ending with the scene.

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/physics/rigidbody.h"
#include "minigames/drift/drift_bot.h"
#include "engine/ui/canvas.h"
#include "minigames/common/panel_builder.h"
#include "minigames/drift/drift_look.h"
#include "minigames/common/follow_camera_crl.h"

namespace drifttest {
namespace {

// Puts a car's body at `at` for the next physics step.
void Teleport(CarController* car, Vector3 at) {
  // Only the position and the linear velocity are set. The car keeps its heading, and zeroing the
  // velocity stops it from carrying its old speed out of the new place.
  car->transform()->SetPosition(at);
  car->_rigidbody->SetVelocity(Vector3(0.f));
}

// Walks one race through ReadyGame, the countdown and RunGame. The countdown itself runs at time
// scale 1; the double speed comes only with RunGame, so the waits up to "GO!" are plain seconds.
TEST(DriftRace, TheCountdownStartsTheRaceAtDoubleSpeedWithEveryCarStillUntilGo) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(1);
  CarController* player = DriftWorld::Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(DriftWorld::race().Players.size(), 4u) << "the player and the level's three rivals";
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_goGameStart->gameObject()));
  EXPECT_FALSE(DriftWorld::Shown(w.panel().m_TopAnchor));
  EXPECT_EQ(w.panel().m_txtGameLevel->text(), "Level 1");
  const Vector3 grid = player->transform()->position();

  // A tap on the road starts the countdown like the start button.
  w.TapRoad();
  EXPECT_FALSE(DriftWorld::Shown(w.panel().m_goGameStart->gameObject()));
  EXPECT_TRUE(DriftWorld::Shown(w.panel().txtTimer->gameObject()));
  EXPECT_EQ(w.panel().txtTimer->text(), "3");
  // The label changes once a second: "3" in the first second, "2" in the next, "1" from 2 to 3
  // seconds. At 2.5 it must read "1".
  w.world.RunFor(2.5f);
  EXPECT_EQ(w.panel().txtTimer->text(), "1");
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
  // Nobody leaves before "GO!".
  for (const auto& [position, car] : DriftWorld::race().Players) {
    // The cars are physics bodies, so the check allows a trace of movement instead of asking for
    // exactly zero.
    EXPECT_LT(car->Speed(), 0.1f) << "car " << position;
  }
  EXPECT_LT(engine::Distance(player->transform()->position(), grid), 0.1f);
  // A second tap does not start it over.
  w.TapRoad();
  // 2.5 + 0.6 = 3.1 seconds after the first tap, just past the count. Had the second tap restarted
  // the countdown, only 0.6 seconds would have passed and the label would read "3" again.
  w.world.RunFor(0.6f);
  EXPECT_EQ(w.panel().txtTimer->text(), "GO!");

  // "GO!" stays up for a moment before the state changes, so the test waits for RunGame instead of
  // expecting it in the same frame.
  ASSERT_TRUE(w.RunUntil([&] { return w.game().m_gameState == GameState::RunGame; }, 1.f));
  EXPECT_EQ(engine::Time::timeScale(), GameManager::kRaceTimeScale);
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_TopAnchor));
  EXPECT_FALSE(DriftWorld::Shown(w.panel().txtTimer->gameObject()));
  // One second of frames is two seconds of race time at the doubled scale, enough for each car to
  // pass a speed of 5.
  w.world.RunFor(1.f);
  for (const auto& [position, car] : DriftWorld::race().Players) {
    EXPECT_GT(car->Speed(), 5.f) << "car " << position << " is off";
  }
  EXPECT_EQ(w.panel().m_txtPlayerRank->text(), "4") << "the player starts at the back";
}

// Without the hub no return page opens in between: the button itself leads to scene 0.
TEST(DriftRace, AloneTheReturnButtonGoesBackToTheHubsScene) {
  DriftWorld w;
  w.LoadStandalone(2);
  ASSERT_TRUE(w.StartRace());
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  ASSERT_TRUE(w.RunUntil([] { return DriftWorld::ActiveScene() == 0; }, 2.f));
  EXPECT_EQ(DataManager::LevelDirftGame(), 2) << "leaving keeps the level";
}

TEST(DriftRace, TheFirstCornerTipFreezesTheRaceUntilATapAndComesBackUntilTheFirstWin) {
  DriftWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(w.RunUntil([&] { return w.game().isPause; }, 10.f));
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_TipAnchor));
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  CarController* player = DriftWorld::Player();
  const Vector3 frozen = player->transform()->position();
  w.world.RunFor(2.f);
  EXPECT_EQ(player->transform()->position(), frozen) << "the race stands still";

  // The same tap hides the tip, runs the race on and starts the drift.
  w.TapRoad();
  EXPECT_FALSE(DriftWorld::Shown(w.panel().m_TipAnchor));
  EXPECT_FALSE(w.game().isPause);
  EXPECT_EQ(engine::Time::timeScale(), GameManager::kRaceTimeScale);
  EXPECT_NE(InputManager::Current()->m_carState, CarState::Null);

  // A loss (driven straight off the next corner) keeps the tip for the next race.
  DriftBot idle(w, DriftBot::Style::Idle);
  const RaceOutcome lost = idle.Race();
  EXPECT_TRUE(lost.fell);
  EXPECT_EQ(DataManager::GameDirftTips(), 0);
  ASSERT_TRUE(w.RunUntil([] { return DriftWorld::Player() && DriftWorld::Player()->transform()->position().y > -0.5f &&
                                     GameManager::m_Instance->m_gameState == GameState::ReadyGame; },
                         3.f));
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(w.RunUntil([&] { return w.game().isPause; }, 10.f)) << "the tip again after a loss";
  DriftBot good(w, DriftBot::Style::Good);
  const RaceOutcome won = good.Race();
  ASSERT_TRUE(won.won) << won.fell << " at " << DriftWorld::Player()->transform()->position().x << ","
                            << DriftWorld::Player()->transform()->position().z;
  EXPECT_EQ(DataManager::GameDirftTips(), 1) << "stored with the first win";
  // The next race passes its first corner without the tip.
  ASSERT_TRUE(w.RunUntil([] { return GameManager::m_Instance->m_gameState == GameState::ReadyGame; }, 3.f));
  ASSERT_TRUE(w.StartRace());
  ASSERT_FALSE(w.RunUntil([&] { return w.game().isPause; }, 6.f));
}

// Score counts the checkpoints passed in the right order. The test moves the car from trigger to
// trigger by hand, so neither the road nor the rivals decide the result.
TEST(DriftRace, CheckpointsCountOnlyInOrderAndTheLastOneFinishes) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(2);
  ASSERT_TRUE(w.StartRace());
  CarController* player = DriftWorld::Player();
  const auto& checkpoints = DriftWorld::race().Checkpoints;
  // Three is the least that gives a first, a middle and a last checkpoint, which the steps below
  // treat differently.
  ASSERT_GE(checkpoints.size(), 3u);
  // One crossing of checkpoint i: the car is put at the trigger for three frames so that physics
  // reports the entry, then lifted 30 units clear of it for three more.
  const auto through = [&](size_t i) {
    Teleport(player, checkpoints[i]->transform()->position() - Vector3(0.f, 2.f, 0.f));
    w.world.Frames(3);
    // Out of the trigger again, so that the next crossing is an entry.
    Teleport(player, checkpoints[i]->transform()->position() + Vector3(0.f, 30.f, 0.f));
    w.world.Frames(3);
  };
  through(1);
  EXPECT_EQ(player->Score(), 0) << "the second checkpoint before the first gains nothing";
  through(0);
  EXPECT_EQ(player->Score(), 1);
  through(0);
  EXPECT_EQ(player->Score(), 1) << "the same checkpoint twice counts once";
  // Stops before the last checkpoint. With eight of them this passes indices 1 to 6 and takes the
  // score from 1 to 7, one short of the lap, so FinalRank is still 0.
  for (size_t i = 1; i + 1 < checkpoints.size(); ++i) through(i);
  EXPECT_EQ(player->FinalRank(), 0);
  EXPECT_EQ(player->Score(), static_cast<int>(checkpoints.size()) - 1);
  through(checkpoints.size() - 1);
  // The lap is complete: the player finishes, first or not, and the race is won.
  EXPECT_EQ(player->CurrentLap(), 1);
  // FinalRank is 0 while the car is racing, so any value above 0 means that it has finished. The
  // exact place is left open because the rivals drive on during the test.
  EXPECT_GT(player->FinalRank(), 0);
  // The end is only pending at this point: the panel has been told of the finish, and the result
  // follows after a delay.
  EXPECT_TRUE(w.panel().endPending());
  EXPECT_FALSE(player->IsPlaying());
}

TEST(DriftRace, AFallOffTheRoadEndsTheRaceOnceAndKeepsTheLevel) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(3);
  ASSERT_TRUE(w.StartRace());
  DriftBot idle(w, DriftBot::Style::Idle);
  const RaceOutcome out = idle.Race();
  ASSERT_TRUE(out.fell) << "with no tap the car drives straight off the first corner";
  // The race's double speed ends with the fall itself, so the delay before the reset runs at
  // normal speed.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  // The car lies below the road for frame after frame; one reset follows, a second later.
  engine::Ref<CarController> fallen = DriftWorld::Player();
  std::set<CarController*> cars;
  for (int i = 0; i < 150; ++i) {
    w.world.Frame();
    // Player() may find no car in a frame around the reset, so null is left out of the set.
    if (CarController* car = DriftWorld::Player()) cars.insert(car);
  }
  EXPECT_FALSE(fallen) << "the fallen car went with the reset";
  // A fall handled again in each frame below the road would bring further resets and further cars,
  // and the set would grow past two.
  EXPECT_EQ(cars.size(), 2u) << "the fallen car and one fresh one";
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
  EXPECT_EQ(DataManager::LevelDirftGame(), 3) << "a loss keeps the level";
  EXPECT_EQ(WorldManager::m_Instance->currentRoadIndex(), 2);
}

TEST(DriftRace, AWinRaisesTheStoredLevelAndTheNextRaceIsOnTheNextRoad) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  DriftBot good(w, DriftBot::Style::Good);
  ASSERT_TRUE(good.Race().won);
  EXPECT_EQ(DataManager::LevelDirftGame(), 1) << "stored a second after the finish";
  w.world.RunFor(1.2f);
  EXPECT_EQ(DataManager::LevelDirftGame(), 2);
  EXPECT_EQ(WorldManager::m_Instance->currentRoadIndex(), 1);
  EXPECT_EQ(w.panel().m_txtGameLevel->text(), "Level 2");
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_goGameStart->gameObject()));

  // The follow camera took the new car: it stands at its offset from it.
  const auto* camera = engine::Camera::main()->GetComponent<FollowCameraCrl>();
  ASSERT_NE(camera, nullptr);
  w.world.Frame();
  EXPECT_EQ(camera->targetTrm.get(), DriftWorld::Player()->transform());
  EXPECT_LT(engine::Distance(camera->transform()->position(),
                             DriftWorld::Player()->transform()->position() + camera->offset),
            0.01f);
}

TEST(DriftRace, LevelsTwelveAndAboveDrawOneOfTheLastThreeRoads) {
  DriftWorld w;
  w.LoadStandalone(12);
  std::set<int> roads;
  for (int race = 0; race < 20; ++race) {
    roads.insert(WorldManager::m_Instance->currentRoadIndex());
    // Each reset picks the road again for the same level, and the two frames let the new race be
    // set up before its index is read.
    w.game().GameReset();
    w.world.Frames(2);
  }
  EXPECT_EQ(*roads.begin(), 8);
  EXPECT_EQ(*roads.rbegin(), 10);
  // Smallest 8, largest 10 and three different values leave only 8, 9 and 10. With even,
  // independent odds, twenty draws would miss one of them less than once in a thousand runs.
  EXPECT_EQ(roads.size(), 3u) << "a restart may change the road";
  // Level 11 is the last with a road of its own: 11 - 1 = 10. The draw starts with level 12.
  EXPECT_EQ(WorldManager::RoadIndexFor(11), 10);
  EXPECT_EQ(WorldManager::RoadIndexFor(1), 0);
}

TEST(DriftRace, ATapBeforeTheFirstCornerArmsADriftThatStartsAtItsTrigger) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  w.world.RunFor(0.5f);
  w.TapRoad();
  // The tap sets the state to Rotate straight away, but the car has no side to steer to until it
  // meets a corner's trigger.
  EXPECT_EQ(InputManager::Current()->m_carState, CarState::Rotate);
  CarController* player = DriftWorld::Player();
  w.world.RunFor(0.5f);
  EXPECT_EQ(player->CurrentSteeringAmount(), 0.f) << "no side yet: the car runs straight";
  EXPECT_NEAR(player->transform()->eulerAngles().y, 0.f, 0.01f);
  const ChangeCarDir* first = DriftWorld::Corners().front();
  ASSERT_TRUE(w.RunUntil([&] { return player->CurrentSteeringAmount() != 0.f; }, 10.f));
  EXPECT_LT(engine::Distance(player->transform()->position(), first->transform()->position()), 5.f)
      << "the drift starts where the corner's trigger is";
  // Positive steering is to the right.
  EXPECT_EQ(player->CurrentSteeringAmount(), 1.f) << "the first corner turns right";
}

// The first race of a newcomer who taps on the first straight, before the tip could ask: on every
// road (corners of every angle and radius) the armed drift waits for its corner and carries the
// car round it, and the tip, which would ask for a tap the drift ignores, stays away.
TEST(DriftRace, AnArmedTapCarriesTheCarRoundTheFirstCornerOfEveryRoadAndTheTipStaysAway) {
  for (int level = 1; level <= gameDirft::DriftRoads::kRoadCount; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    DriftWorld w;
    w.LoadStandalone(level);
    ASSERT_TRUE(w.StartRace());
    w.world.RunFor(0.3f);
    w.TapRoad();
    CarController* player = DriftWorld::Player();
    const int first = player->_currentWaypoint;
    bool tipped = false;
    ASSERT_TRUE(w.RunUntil([&] {
      tipped = tipped || w.game().isPause;
      return player->_currentWaypoint > first || player->transform()->position().y < CarController::kFallHeight;
    }, 20.f));
    EXPECT_FALSE(tipped);
    EXPECT_GT(player->_currentWaypoint, first) << "round the corner to the next checkpoint";
    EXPECT_GT(player->transform()->position().y, CarController::kFallHeight);
  }
}

// The arrows are seen, clear of the panel, before the car runs onto them: from there a tap arms
// the corner's drift.
TEST(DriftRace, EachCornersArrowsShowWellBeforeTheCarReachesThem) {
  for (int level : {1, 6, 11}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    DriftWorld w;
    DataManager::SetGameDirftTips(1);
    w.LoadStandalone(level);
    ASSERT_TRUE(w.StartRace());
    CarController* player = DriftWorld::Player();
    const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
    const std::vector<minigametest::ScreenRect> hud = minigametest::HudRects({w.panel().m_goGameAnchor});
    const size_t count = std::min<size_t>(corners.size(), 4);
    std::vector<double> seen(count, -1.0);
    size_t next = 0;
    int tapIn = -1;
    double now = 0.0;
    // A player who taps 0.3 s after the car runs onto each corner's arrows.
    for (int f = 0; f < 3600 && next < count; ++f, now += DriftWorld::kFrame) {
      for (size_t i = next; i < count; ++i) {
        const Vector3 p = corners[i]->transform()->position();
        if (seen[i] < 0.0 && minigametest::OnScreen(*engine::Camera::main(), Vector3(p.x, 0.f, p.z), hud)) seen[i] = now;
      }
      const engine::Transform* t = corners[next]->transform();
      const Vector3 d = player->transform()->position() - t->position();
      if (tapIn < 0 && glm::dot(Vector3(d.x, 0.f, d.z), t->forward()) > 0.f) {
        ASSERT_GE(seen[next], 0.0) << "corner " << next;
        // The first corner's far ahead up the screen; a corner on a straight that crosses the
        // narrow screen comes into view later, still before the stretch where a tap arms it.
        EXPECT_GE(now - seen[next], next == 0 ? 1.0 : 0.5) << "corner " << next << ": its arrows show first";
        tapIn = 18;
      }
      if (tapIn == 0) {
        w.TapRoad();
        tapIn = -1;
        ++next;
        continue;
      }
      if (tapIn > 0) --tapIn;
      w.world.Frame();
    }
    EXPECT_EQ(next, count);
  }
}

TEST(DriftRace, ASecondPadWithinASecondOfTheFirstDoesNothing) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  // The cars need some speed first, because the ratios below divide by the speed before the pad.
  w.world.RunFor(0.5f);
  CarController* player = DriftWorld::Player();
  // The pad's effect on the velocity at once, before the next step's gas works on it.
  const auto speedAfter = [&](void (BaseController::*pad)()) {
    const float before = player->Speed();
    (player->*pad)();
    const float ratio = player->Speed() / before;
    w.world.Frame();
    return ratio;
  };
  EXPECT_GT(speedAfter(&BaseController::AddSpeed), 1.8f) << "a boost doubles the speed";
  EXPECT_TRUE(player->IsOnSpeedBoost());
  EXPECT_LT(speedAfter(&BaseController::AddSpeed), 1.05f) << "a second boost at once";
  w.world.RunFor(0.6f);  // 1.2 s of race time
  EXPECT_FALSE(player->IsOnSpeedBoost());
  // The limits leave a little room around the exact factors: above 1.8 for a doubling, below 0.55
  // for a halving, and close to 1 for a pad that is ignored.
  EXPECT_LT(speedAfter(&BaseController::ReduceSpeed), 0.55f) << "a slow pad halves it";
  EXPECT_GT(speedAfter(&BaseController::ReduceSpeed), 0.9f) << "a second slow pad at once";
  w.world.RunFor(0.6f);
  EXPECT_LT(speedAfter(&BaseController::ReduceSpeed), 0.55f) << "a second later it slows again";
}

// A scene whose builder makes the managers in the opposite order to the real one: the game
// manager first, the panel last.
void BuildBackwards(engine::SceneBuild& build) {
  build.Step([] {
    std::string error;
    const auto roads = gameDirft::DriftRoads::Load(&error);
    // A failed ASSERT returns from this step only, not from the test that loads the scene, so the
    // managers below would not be made and the test body would run on.
    ASSERT_TRUE(roads) << error;
    gameDirft::DriftLook::RegisterTemplates();
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>(gameDirft::GameManagerDef{});
    RaceManagerDef race;
    race.allCars = gameDirft::DriftLook::PlayerCars();
    race.allAICars = gameDirft::DriftLook::RivalCars();
    auto* raceManager = engine::GameObject::Create("RaceManager")->AddComponent<RaceManager>(std::move(race));
    WorldManagerDef world;
    world.roadParent = engine::GameObject::Create("Roads")->transform();
    // The roads go in by file order, so the position in this list is the index that RoadIndexFor
    // returns.
    for (size_t i = 0; i < roads->size(); ++i) {
      world.roads.push_back(gameDirft::DriftLook::RoadPrefab((*roads)[i], static_cast<int>(i)));
    }
    engine::GameObject::Create("WorldManager")->AddComponent<WorldManager>(std::move(world));
    engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
    UIDirftRace* panel = minigames::BuildPanel<UIDirftRace>(gameDirft::DirftRaceScene::kPanelLayout, canvas->transform());
    // The game manager was added first, with neither link set. Both are filled in here, at the end
    // of the same step, so its setup must not rely on them while it is being added.
    game->raceManager = raceManager;
    game->m_UIDirftRace = panel;
  });
}

TEST(DriftRace, TheRaceIsSetUpWhateverOrderTheSceneMadeItsManagersIn) {
  DriftWorld w;
  // Puts the backwards builder under the race's own build index. This has to come before the load
  // below, which looks the scene up by that index.
  minigames::RegisterScenes({{gameDirft::DirftRaceScene::kBuildIndex, BuildBackwards}});
  // The level is written straight to the store before the scene loads, because LoadStandalone is
  // not used here. Level 4 gives road index 3 and five cars.
  engine::PlayerPrefs::SetInt(DataManager::kLevelKey, 4);
  engine::SceneManager::LoadSceneImmediate(gameDirft::DirftRaceScene::kBuildIndex);
  w.world.Frames(2);
  ASSERT_TRUE(RaceManager::m_Instance);
  EXPECT_EQ(WorldManager::m_Instance->currentRoadIndex(), 3);
  EXPECT_EQ(DriftWorld::race().Players.size(), 5u) << "the player and level 4's four rivals";
  EXPECT_EQ(DriftWorld::race().Checkpoints.size(), 8u);
  ASSERT_NE(DriftWorld::Player(), nullptr);
  // Each car keeps its own list of checkpoints, apart from the race manager's. It would be empty
  // if the cars were set up before the road and never given the list later.
  EXPECT_EQ(DriftWorld::Player()->_checkpoints.size(), 8u) << "the cars took the road's checkpoints";
}

TEST(DriftRace, ACornerMetDuringADriftTakesEffectWhenTheDriftEnds) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  CarController* player = DriftWorld::Player();
  InputManager* input = InputManager::Current();
  const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
  ASSERT_GE(corners.size(), 2u);
  // The car swings through the first corner (a right turn) when it meets the second one's
  // trigger (a left turn).
  ASSERT_TRUE(w.RunUntil([&] { return input->m_carMoveDir == CarMoveDir::Right; }, 10.f));
  w.TapRoad();
  ASSERT_TRUE(w.RunUntil([&] { return !player->isReset; }, 2.f)) << "drifting";
  const Vector3 aim = player->m_v3carEndMoveDirLast;
  Teleport(player, corners[1]->transform()->position());
  player->_rigidbody->SetVelocity(Vector3(10.f, 0.f, 0.f));
  w.world.Frames(2);
  EXPECT_EQ(input->m_carMoveDir, CarMoveDir::Right) << "the swing keeps its side";
  EXPECT_EQ(player->m_v3carEndMoveDirLast, aim) << "and its aim";
  EXPECT_EQ(player->m_v3carEndMoveDir.y, -360.f) << "the new heading waits";
  ASSERT_TRUE(w.RunUntil([&] { return input->m_carState == CarState::Null; }, 3.f));
  EXPECT_EQ(input->m_carMoveDir, CarMoveDir::Left) << "the next tap drifts left";
  EXPECT_EQ(player->m_v3carEndMoveDirLast.y, -360.f);
}

// Gravity is one global setting of the physics engine, so without a reset the race's stronger pull
// would carry over into whichever scene is loaded next.
TEST(DriftRace, TheRacesGravityEndsWithTheScene) {
  DriftWorld w;
  w.LoadStandalone(1);
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0.f, -30.f, 0.f));
  engine::SceneManager::LoadSceneImmediate(minigames::SceneIndex(Rovanta::MiniGame::Loading));
  w.world.Frames(2);
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0.f, -9.81f, 0.f));
}

}  // namespace
}  // namespace drifttest
