// The pick-up run on its own (no hub): the tap to start, the countdown and the 0.25 s start,
// the pace under the finger, the rank and progress markers, every way a race ends and the
// rebuild after it, the rival's stops and sensor, and the chase camera.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "minigames/pickup/crossing_signal.h"
#include "minigames/pickup/pickup_levels.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "minigames/common/wheel_skidmarks.h"
#include "minigames/pickup/camera_manager.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/prefab_manager.h"
#include "minigames/pickup/pickup_world.h"
#include "support/shown.h"

namespace pickuptest {
namespace {

using testsupport::Active;

engine::GameObject* PrefabManagerZone() { return PickMeUp::PrefabManager::instance->getDecelerationObj(); }

// Holds both cars where a test puts them.
void Freeze() {
  PickupWorld::playerPath().Pause();
  PickupWorld::rivalPath().Pause();
}

TEST(PickupStart, ATapThatBeganOnThePanelStartsNothingATapOnTheRoadCountsDown) {
  PickupWorld w;
  w.LoadStandalone(1);
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    w.useFinger = finger;
    // A press on the return button that slides off it before the release: no click, and not a
    // tap on the road either.
    const Vector2 onButton = PickupWorld::CentreOf(PickupWorld::panel().m_goReturnMain->gameObject());
    w.Press(onButton);
    w.Release(PickupWorld::FieldPoint());
    w.world.RunFor(1.f);
    EXPECT_FALSE(PickupWorld::panel().isFirst);
    EXPECT_TRUE(Active(PickupWorld::panel().m_goGameStart->gameObject()));
    EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
  }
  w.Tap(PickupWorld::FieldPoint());
  EXPECT_TRUE(PickupWorld::panel().isFirst);
  EXPECT_FALSE(Active(PickupWorld::panel().m_goGameStart->gameObject()));
  EXPECT_EQ(PickupWorld::panel().txtTimer->text(), "3");
}

TEST(PickupStart, TheRaceStartsAQuarterSecondAfterTheCountdownWithTheRivalAt15) {
  PickupWorld w;
  w.LoadStandalone(1);
  // The start page shows the level number; the rank and the road bar come with the race.
  const engine::Transform* top = PickupWorld::panel().m_TopAnchor->transform();
  EXPECT_TRUE(Active(PickupWorld::panel().m_txtGameLevel->gameObject()));
  EXPECT_EQ(PickupWorld::panel().m_txtGameLevel->text(), "Level 1");
  EXPECT_FALSE(Active(top->Find("ImgRoadRtm")->gameObject()));
  EXPECT_FALSE(Active(top->Find("txtPlayerRank")->gameObject()));
  w.Tap(PickupWorld::FieldPoint());
  // A second tap during the countdown changes nothing.
  w.world.RunFor(1.f);
  w.Tap(PickupWorld::FieldPoint());
  ASSERT_TRUE(w.RunUntil([] { return PickupWorld::game().startPending(); }, 5.f));
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().speed(), 0.f);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().position(), 0.f);
  int frames = 0;
  while (PickupWorld::game().mGameState != E_GameState::RunGame && frames < 60) {
    w.world.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * PickupWorld::kFrame, GameManager::kStartDelay, 1.5f * PickupWorld::kFrame);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().speed(), 15.f);
  EXPECT_EQ(PickupWorld::player().playerState, PlayerState::Run);
  EXPECT_TRUE(PickupWorld::rival().IsStartRun);
  EXPECT_TRUE(Active(top->Find("ImgRoadRtm")->gameObject()));
  EXPECT_TRUE(Active(top->Find("txtPlayerRank")->gameObject()));
  // The hints show until the first win.
  EXPECT_TRUE(Active(PickupWorld::panel().m_TipAnchor));
  EXPECT_EQ(PickupWorld::panel().m_txtTipText->text(), UIPickMeUp::kTipHold);
}

TEST(PickupStart, AReturnDuringTheCountdownCancelsIt) {
  PickupWorld w;
  w.LoadStandalone(2);
  w.Tap(PickupWorld::FieldPoint());
  w.world.RunFor(2.f);
  w.TapUi(PickupWorld::panel().m_goReturnMain->gameObject());
  // Back on the start page; the countdown that was running never starts a race.
  w.world.RunFor(5.f);
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
  EXPECT_TRUE(Active(PickupWorld::panel().m_goGameStart->gameObject()));
  EXPECT_FALSE(Active(PickupWorld::panel().txtTimer->gameObject()));
  EXPECT_EQ(PickupWorld::player().playerState, PlayerState::Ready);
  // A new tap runs one whole countdown of its own.
  w.Tap(PickupWorld::FieldPoint());
  w.world.RunFor(3.9f);
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
  ASSERT_TRUE(w.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::RunGame; }, 1.f));
}

TEST(PickupPace, HoldingClimbsTowardsTheTopPaceLettingGoFallsToTheCrawl) {
  PickupWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  PlayerController& car = PickupWorld::player();
  w.Down(PickupWorld::FieldPoint());
  w.world.Frame();
  EXPECT_GE(PickupWorld::playerPath().speed(), 0.5f) << "never below 0.5";
  float last = car.runSpeed;
  for (int i = 0; i < 90; ++i) {
    w.world.Frame();
    EXPECT_GT(car.runSpeed, last);
    last = car.runSpeed;
  }
  EXPECT_GT(car.runSpeed, 28.f);
  EXPECT_LT(car.runSpeed, 30.f);
  EXPECT_FALSE(Active(car.lightAnchor));
  // Letting go: the brake lights come on and the skid marks start strong, fading with the pace.
  w.Release(PickupWorld::FieldPoint());
  EXPECT_TRUE(Active(car.lightAnchor));
  const float alpha = car.wheelSkidmarks->wheelSkidmarks[0]->alpha;
  EXPECT_NEAR(alpha, (car.runSpeed - 5.f) / 15.f, 1e-4f);
  EXPECT_GT(alpha, 1.4f);
  w.world.RunFor(2.f);
  EXPECT_NEAR(car.runSpeed, 5.f, 0.05f);
  EXPECT_NEAR(car.wheelSkidmarks->wheelSkidmarks[0]->alpha, 0.f, 0.01f);
  EXPECT_TRUE(Active(PickupWorld::panel().m_TipAnchor));
  EXPECT_EQ(PickupWorld::panel().m_txtTipText->text(), UIPickMeUp::kTipHold);
}

// Holding is heard: the engine idles at a crawl and revs into its higher layers, louder and
// higher in pitch, as the car climbs to its top pace; letting go brings it back down.
TEST(PickupPace, TheEngineSoundFollowsTheSpeed) {
  PickupWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  const auto layer = [](int k) -> const engine::AudioSource* {
    const engine::Transform* o = PickupWorld::player().transform()->Find("Engine" + std::to_string(k));
    return o ? o->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
  };
  // The loudness-weighted pitch layer: 0 idle, 1 mid, 2 high.
  const auto revs = [&] {
    float sum = 0.f, weight = 0.f;
    for (int k = 0; k < 3; ++k) {
      const engine::AudioSource* s = layer(k);
      if (s && s->isPlaying()) sum += k * s->volume, weight += s->volume;
    }
    return weight > 0.f ? sum / weight : -1.f;
  };
  w.world.RunFor(0.3f);
  const float idle = revs();
  ASSERT_GE(idle, 0.f) << "an engine sound while crawling";
  w.Down(PickupWorld::FieldPoint());
  w.world.RunFor(2.5f);
  const float held = revs();
  EXPECT_GT(held, idle + 0.8f);
  const engine::AudioSource* top = layer(2);
  ASSERT_NE(top, nullptr);
  EXPECT_GT(top->pitch(), 1.1f) << "the engine sounds higher at the top pace";
  w.Up(PickupWorld::FieldPoint());
  w.world.RunFor(2.f);
  EXPECT_LT(revs(), held - 0.5f);
}

TEST(PickupPace, AHoldThatBeganOnAButtonOrInsideADecelerationZoneDoesNotAccelerate) {
  PickupWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  PlayerController& car = PickupWorld::player();
  // Held, but the press began on the return button: no acceleration.
  w.Down(PickupWorld::CentreOf(PickupWorld::panel().m_goReturnMain->gameObject()));
  w.world.RunFor(1.f);
  EXPECT_LE(car.runSpeed, 5.f);
  w.Up(PickupWorld::FieldPoint());
  w.world.Frame();
  // The rank badge only shows the rank: a hold that begins on it drives.
  engine::Transform* badge = PickupWorld::panel().transform()->Find("GameAnchor/TopAnchor/RankBg");
  ASSERT_NE(badge, nullptr);
  w.Down(PickupWorld::CentreOf(badge->gameObject()));
  w.world.RunFor(0.5f);
  EXPECT_GT(car.runSpeed, 10.f);
  w.Up(PickupWorld::FieldPoint());
  w.world.RunFor(2.f);
  // Held on the road, then through a deceleration zone: the pace falls at 8 × frame time.
  w.Down(PickupWorld::FieldPoint());
  w.world.RunFor(1.5f);
  ASSERT_GT(car.runSpeed, 25.f);
  engine::GameObject* zone = PrefabManagerZone();
  zone->transform()->SetPosition(car.transform()->position());
  // Frames of 1/60 s do not all hold a physics step of 0.02 s: a few frames for the contact.
  ASSERT_TRUE(w.RunUntil([&] { return car.decelerate; }, 0.1f));
  const float before = car.runSpeed;
  w.world.Frame();
  EXPECT_NEAR(car.runSpeed, before + (5.f - before) * 8.f * PickupWorld::kFrame, 1e-3f);
  w.world.RunFor(2.f);
  EXPECT_NEAR(car.runSpeed, 5.f, 0.05f) << "holding no longer helps";
  w.Up(PickupWorld::FieldPoint());
}

TEST(PickupProgress, TheRankTheCrownAndBothMarkersFollowTheCars) {
  PickupWorld w;
  w.LoadStandalone(2);
  ASSERT_TRUE(w.StartRace());
  Freeze();
  UIPickMeUp& panel = PickupWorld::panel();
  const float share = PickupWorld::game().LevelPercent;
  ASSERT_FLOAT_EQ(share, 0.82f);
  ASSERT_GT(panel.imgRoadwWidth, 100.f);
  struct Case {
    float player, rival;
    const char* rank;
  };
  const Case cases[] = {{0.3f, 0.5f, "2"}, {0.5f, 0.5f, "1"}, {0.6f, 0.2f, "1"}, {0.1f, 0.9f, "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << " vs " << c.rival);
    PickupWorld::playerPath().SetPosition(c.player);
    PickupWorld::rivalPath().SetPosition(c.rival);
    w.world.Frame();
    EXPECT_EQ(panel.m_txtPlayerRank->text(), c.rank);
    EXPECT_EQ(Active(PickupWorld::player().m_Crown), std::string(c.rank) == "1");
    EXPECT_NEAR(panel.m_rtGamePercentCar->anchoredPosition().x, panel.imgRoadwWidth * c.player / share, 0.01f);
    // The rival's marker runs past the bar's end once it is beyond the finish share.
    EXPECT_NEAR(panel.m_rtGamePercentCarAI->anchoredPosition().x, panel.imgRoadwWidth * c.rival / share, 0.01f);
  }
}

TEST(PickupEnd, EverySlotIsWonOnceAtItsFinishShareAndTheRunMovesToTheNextLevel) {
  for (int slot = 1; slot <= 10; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    PickupWorld w;
    w.LoadStandalone(slot);
    ASSERT_FLOAT_EQ(PickupWorld::game().LevelPercent, PickMeUp::kGamePercent[static_cast<size_t>(slot - 1)]);
    ASSERT_TRUE(w.StartRace());
    // Onto the finish share, inside "EndRoad" too: both wins in one frame.
    PickupWorld::playerPath().SetPosition(PickupWorld::game().LevelPercent + 0.0005f);
    w.world.Frame();
    EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::OverGame);
    EXPECT_EQ(PickupWorld::player().playerState, PlayerState::Over);
    EXPECT_NE(engine::GameObject::Find("FinishEffect"), nullptr);
    EXPECT_FALSE(Active(PickupWorld::panel().m_TipAnchor)) << "no driving hint over the finish";
    w.world.RunFor(0.5f);
    // One end report: the level went up by exactly one, and the scene set itself up again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), slot + 1);
    EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
    EXPECT_FLOAT_EQ(PickupWorld::playerPath().position(), 0.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIPickMeUp::kTipKey, 0), 1);
  }
}

TEST(PickupEnd, AReturnBetweenTheWinAndItsReportChangesNothing) {
  PickupWorld w;
  w.LoadStandalone(3);
  ASSERT_TRUE(w.StartRace());
  PickupWorld::playerPath().SetPosition(PickupWorld::game().LevelPercent + 0.0005f);
  ASSERT_TRUE(w.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 0.1f));
  w.TapUi(PickupWorld::panel().m_goReturnMain->gameObject());
  w.world.RunFor(0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 4) << "won once, raised once";
  EXPECT_EQ(PickupWorld::game().mLevel->gameObject()->name(), "Level4");
}

TEST(PickupEnd, TheRivalAtEndRoadFirstOrAnyTouchLosesAndTheSameLevelComesBack) {
  enum class Touch { RivalFinishes, Traffic, Train, Rival };
  for (Touch touch : {Touch::RivalFinishes, Touch::Traffic, Touch::Train, Touch::Rival}) {
    SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(touch));
    PickupWorld w;
    w.LoadStandalone(4);
    ASSERT_TRUE(w.StartRace());
    w.world.RunFor(0.5f);
    const Vector3 at = PickupWorld::player().transform()->position();
    engine::GameObject* other = nullptr;
    switch (touch) {
      case Touch::RivalFinishes:
        PickupWorld::rivalPath().SetPosition(PickupWorld::game().LevelPercent + 0.002f);
        break;
      case Touch::Traffic:
        other = PickMeUp::PrefabManager::instance->GetEnemyCarObj();
        other->GetComponent<engine::PathFollower>()->Pause();
        other->transform()->SetPosition(at + Vector3(0.f, 0.f, 3.f));
        break;
      case Touch::Train:
        other = PickMeUp::PrefabManager::instance->GetEnemyTrainObj();
        other->transform()->SetPosition(at + Vector3(0.f, 0.f, 8.f));
        break;
      case Touch::Rival:
        other = PickupWorld::rival().gameObject();
        PickupWorld::rivalPath().Pause();
        other->transform()->SetPosition(at + Vector3(0.f, 0.f, 3.f));
        break;
    }
    engine::AudioSystem::Get().ClearHistory();
    ASSERT_TRUE(w.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 0.1f));
    EXPECT_EQ(PickupWorld::player().playerState, PlayerState::Over);
    EXPECT_FALSE(Active(PickupWorld::panel().m_TipAnchor)) << "no driving hint over the crash";
    auto* body = PickupWorld::player().GetComponent<engine::Rigidbody>();
    bool crashSound = false;
    for (const auto& play : engine::AudioSystem::Get().history()) crashSound = crashSound || play.clip == "Sounds/CarCrash";
    if (touch == Touch::RivalFinishes) {
      // Beaten, not crashed: no crash sound, and the car stays on its path and rolls to a stop.
      EXPECT_FALSE(crashSound);
      EXPECT_TRUE(body->isKinematic());
      EXPECT_NE(PickupWorld::playerPath().path(), nullptr);
      const float before = PickupWorld::playerPath().speed();
      w.world.RunFor(0.1f);
      EXPECT_LT(PickupWorld::playerPath().speed(), before);
    } else {
      EXPECT_TRUE(crashSound);
      EXPECT_EQ(PickupWorld::playerPath().path(), nullptr);
      EXPECT_FALSE(body->isKinematic()) << "the crash makes the car a free body";
      EXPECT_FALSE(PickupWorld::player().GetComponent<engine::BoxCollider>()->isTrigger());
    }
    if (touch == Touch::Traffic || touch == Touch::Rival) {
      EXPECT_FALSE(other->GetComponent<engine::Rigidbody>()->isKinematic());
      w.world.RunFor(0.05f);
      EXPECT_EQ(other->GetComponent<engine::PathFollower>()->path(), nullptr) << "let go of its path";
    }
    if (touch == Touch::Train) {
      EXPECT_FALSE(other->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    // What the test put on the road is no part of the level; the rebuild must not meet it.
    if (other && touch != Touch::Rival) engine::DestroyImmediate(other);
    // 0.3 s later the loss: the same level again, set up afresh.
    if (touch != Touch::RivalFinishes) w.world.RunFor(0.1f);
    w.world.RunFor(0.05f);
    EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::OverGame);
    w.world.RunFor(0.25f);
    EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIPickMeUp::kTipKey, 0), 0);
  }
}

TEST(PickupLevels, LevelsCycleThroughTheTenSlots) {
  const std::pair<int, int> cases[] = {{1, 1}, {10, 10}, {11, 1}, {20, 10}, {25, 5}, {31, 1}};
  for (auto [level, slot] : cases) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    EXPECT_EQ(PickMeUp::LevelSlot(level), slot);
  }
  for (auto [level, slot] : {std::pair{11, 1}, std::pair{20, 10}}) {
    PickupWorld w;
    w.LoadStandalone(level);
    EXPECT_EQ(PickupWorld::game().mLevel->gameObject()->name(), "Level" + std::to_string(slot));
    EXPECT_FLOAT_EQ(PickupWorld::game().LevelPercent, PickMeUp::kGamePercent[static_cast<size_t>(slot - 1)]);
    EXPECT_EQ(PickupWorld::panel().m_txtGameLevel->text(), "Level " + std::to_string(level));
  }
}

TEST(PickupRival, ItWaitsASecondAtEachStopAndSlowsOnlyWhileACarIsAhead) {
  PickupWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  EnemyCar& rival = PickupWorld::rival();
  // A stop right in front of it, at the very start.
  engine::GameObject* stop = engine::GameObject::Find("PassengerStop");
  ASSERT_NE(stop, nullptr);
  stop->transform()->SetPosition(rival.transform()->position() + rival.transform()->forward() * 1.f);
  ASSERT_TRUE(w.RunUntil([&] { return rival.IsWaitPerson; }, 1.f));
  const float waitFrom = PickupWorld::rivalPath().position();
  w.world.RunFor(0.9f);
  EXPECT_TRUE(rival.IsWaitPerson);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().position(), waitFrom);
  w.world.RunFor(0.2f);
  EXPECT_FALSE(rival.IsWaitPerson);
  w.world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().speed(), 21.f);

  // A traffic car held in its sensor slows it; once the car has gone it cruises again.
  engine::GameObject* car = PickMeUp::PrefabManager::instance->GetEnemyCarObj();
  car->GetComponent<engine::PathFollower>()->Pause();
  auto keepAhead = [&] {
    car->transform()->SetPosition(rival.transform()->position() + rival.transform()->forward() * 5.5f);
  };
  for (int i = 0; i < 30; ++i) {
    keepAhead();
    w.world.Frame();
  }
  EXPECT_TRUE(rival.IsReduceSpeed);
  EXPECT_LT(PickupWorld::rivalPath().speed(), 6.f);
  car->transform()->SetPosition({500.f, 0.f, -500.f});
  w.world.RunFor(0.2f);
  EXPECT_FALSE(rival.IsReduceSpeed);
  EXPECT_FLOAT_EQ(PickupWorld::rivalPath().speed(), 21.f);
}

TEST(PickupRival, APassengerWalksFromTheKerbToItsDoorAndIsHeardGettingIn) {
  PickupWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  EnemyCar& rival = PickupWorld::rival();
  ASSERT_TRUE(w.RunUntil([&] { return rival.IsWaitPerson; }, 15.f)) << "the rival never reached its first stop";
  const engine::GameObject* passenger = rival.boarding();
  ASSERT_NE(passenger, nullptr) << "no one waits at the stop";
  EXPECT_TRUE(passenger->activeInHierarchy());
  const auto gap = [&] { return glm::length(passenger->transform()->position() - rival.transform()->position()); };
  const float from = gap();
  const auto boarded = [] {
    int n = 0;
    for (const auto& play : engine::AudioSystem::Get().history()) n += play.clip == "Sounds/GetOnPassenger" ? 1 : 0;
    return n;
  };
  const int heardBefore = boarded();
  w.world.RunFor(EnemyCar::kBoardSeconds * 0.5f);
  EXPECT_LT(gap(), from * 0.75f) << "on its way to the door";
  EXPECT_EQ(boarded(), heardBefore) << "heard only when it gets in";
  w.world.RunFor(EnemyCar::kBoardSeconds * 0.5f + 0.05f);
  EXPECT_FALSE(passenger->activeSelf()) << "gone into the car";
  EXPECT_EQ(rival.boarding(), nullptr);
  EXPECT_EQ(boarded(), heardBefore + 1);
  EXPECT_TRUE(rival.IsWaitPerson) << "it boards within the stop's second";
  // Back at a stop it has emptied (knocked back behind it), it waits in silence.
  const int heard = boarded();
  rival.OnTriggerEnter(engine::GameObject::Find("PassengerStop")->GetComponent<engine::Collider>());
  w.world.RunFor(EnemyCar::kBoardSeconds);
  EXPECT_EQ(rival.boarding(), nullptr);
  EXPECT_EQ(boarded(), heard) << "no one boards at an empty stop";
}

TEST(PickupRival, TrafficKnocksItOutAndPutsIt64UnitsBehindTheRearCar) {
  for (bool rivalAhead : {true, false}) {
    SCOPED_TRACE(rivalAhead ? "rival ahead" : "rival behind");
    PickupWorld w;
    w.LoadStandalone(1);
    ASSERT_TRUE(w.StartRace());
    PickupWorld::playerPath().Pause();
    // Clear of slot 1's crossings (0.28 and 0.6 of the road) and its stops.
    PickupWorld::playerPath().SetPosition(rivalAhead ? 0.5f : 0.55f);
    PickupWorld::rivalPath().SetPosition(rivalAhead ? 0.53f : 0.52f);
    w.world.Frame();
    EnemyCar& rival = PickupWorld::rival();
    engine::GameObject* car = PickMeUp::PrefabManager::instance->GetEnemyCarObj();
    car->GetComponent<engine::PathFollower>()->Pause();
    car->transform()->SetPosition(rival.transform()->position());
    ASSERT_TRUE(w.RunUntil([&] { return rival.knockedOut(); }, 0.1f));
    EXPECT_FALSE(rival.GetComponent<engine::BoxCollider>()->enabled()) << "no second knock-out";
    engine::DestroyImmediate(car);
    const float rear = std::min(PickupWorld::rivalPath().position(), PickupWorld::playerPath().position());
    w.world.RunFor(2.15f);
    EXPECT_FALSE(rival.knockedOut());
    EXPECT_TRUE(rival.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(rival.m_Meshs->activeSelf());
    const float back = rear - 64.f / PickupWorld::rivalPath().pathLength();
    EXPECT_NEAR(PickupWorld::rivalPath().position(), back, 0.01f);
  }
}

TEST(PickupCamera, ItStandsAtTheStartViewWaitsForTheCarAndStopsAtTheEnd) {
  PickupWorld w;
  w.LoadStandalone(1);
  CameraManager& rig = *CameraManager::instance;
  engine::Transform* cam = engine::Camera::main()->transform();
  const Vector3 start = rig.gameCameraTrans->position();
  EXPECT_LT(glm::length(cam->position() - start), 1e-3f);
  ASSERT_TRUE(w.StartRace());
  // The car starts at z = 0; until it passes z = 5 the camera stays.
  w.Down(PickupWorld::FieldPoint());
  while (PickupWorld::player().transform()->position().z < 4.5f) {
    w.world.Frame();
    EXPECT_LT(glm::length(cam->position() - start), 1e-3f);
  }
  w.world.RunFor(2.f);
  const Vector3 car = PickupWorld::player().transform()->position();
  EXPECT_NEAR(glm::length(cam->position() - (car + rig.offset)), 0.f, 3.5f) << "following";
  EXPECT_NEAR(cam->position().y - car.y, 32.f, 0.5f);
  // A crash: the camera stays where it was.
  engine::GameObject* traffic = PickMeUp::PrefabManager::instance->GetEnemyCarObj();
  traffic->GetComponent<engine::PathFollower>()->Pause();
  traffic->transform()->SetPosition(PickupWorld::player().transform()->position());
  ASSERT_TRUE(w.RunUntil([] { return PickupWorld::game().mGameState == E_GameState::OverGame; }, 0.1f));
  const Vector3 stopped = cam->position();
  w.world.RunFor(0.25f);
  EXPECT_LT(glm::length(cam->position() - stopped), 1e-4f);
  w.Up(PickupWorld::FieldPoint());
  engine::DestroyImmediate(traffic);
  // The rebuild puts it back on the start view at once.
  w.world.RunFor(0.2f);
  EXPECT_LT(glm::length(cam->position() - start), 1e-3f);
}


// Every slot has a look of its own: no two share a ground and a sky, day or night.
TEST(PickupLevels, NoTwoSlotsLookAlike) {
  std::string error;
  const auto levels = PickMeUp::PickupLevels::Load(&error);
  ASSERT_TRUE(levels) << error;
  for (size_t a = 0; a < levels->size(); ++a) {
    for (size_t b = a + 1; b < levels->size(); ++b) {
      const auto& x = (*levels)[a];
      const auto& y = (*levels)[b];
      if (x.night != y.night) continue;
      const float apart = glm::length(x.ground - y.ground) + 0.5f * glm::length(x.sky - y.sky);
      EXPECT_GT(apart, 0.12f) << "slots " << a + 1 << " and " << b + 1;
    }
  }
}

// A crossing warns while something comes: its two lamps blink in turn (a railway crossing's red,
// with its bell; a road crossing's amber, for a car still out of sight); with nothing near, the
// lamps are dark and the bell is still.
TEST(PickupCrossing, TheLampsBlinkInTurnWhileATrainOrACarComes) {
  struct Case {
    const char* signal;
    int slot;
    bool bell;
  };
  for (const Case& c : {Case{"CrossingSignal0", 2, true}, Case{"TrafficSignal0", 1, false}}) {
    SCOPED_TRACE(c.signal);
    PickupWorld w;
    w.LoadStandalone(c.slot);
    ASSERT_TRUE(w.StartRace());
    engine::GameObject* found = engine::GameObject::Find(c.signal);
    ASSERT_NE(found, nullptr);
    auto* signal = found->GetComponent<PickMeUp::CrossingSignal>();
    const auto lit = [&](int k) { return signal->lamps[k]->activeSelf(); };
    const auto ringing = [&] {
      const engine::Transform* bell = found->transform()->Find("Bell");
      return bell && bell->gameObject()->GetComponent<engine::AudioSource>()->isPlaying();
    };
    ASSERT_TRUE(w.RunUntil([&] { return !signal->warning(); }, 10.f));
    w.world.Frames(1);
    EXPECT_FALSE(lit(0) || lit(1));
    ASSERT_TRUE(w.RunUntil([&] { return signal->warning(); }, 10.f)) << "something comes";
    w.world.Frames(2);
    EXPECT_NE(lit(0), lit(1)) << "one lamp at a time";
    const bool first = lit(0);
    w.world.RunFor(PickMeUp::CrossingSignal::kBlinkSeconds);
    ASSERT_TRUE(signal->warning());
    EXPECT_NE(lit(0), first) << "then the other";
    EXPECT_EQ(ringing(), c.bell);
    ASSERT_TRUE(w.RunUntil([&] { return !signal->warning(); }, 10.f)) << "it passes";
    w.world.Frames(1);
    EXPECT_FALSE(lit(0) || lit(1));
    EXPECT_FALSE(ringing());
  }
}

}  // namespace
}  // namespace pickuptest
