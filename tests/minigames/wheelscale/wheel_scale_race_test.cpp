// The race on its own (no hub): the lanes as they are built, the finger on the wheels, the stop
// zone, the end wall, progress, rank and crown, the countdown and the own panels.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "engine/ui/button.h"
#include "minigames/wheelscale/wheelscale_world.h"

namespace wheelscaletest {
namespace {

using engine::GameObject;
using engine::Transform;

// Collects the floor points of one lane in child order. They are the anchors, not the pieces: the
// piece itself is GetChild(0) of a point. Other children of the lane root, such as "Finish", are
// left out. The pointers belong to the scene and are good only while that race stays loaded.
std::vector<Transform*> Floors(int lane) {
  std::vector<Transform*> out;
  Transform* root = WheelScaleWorld::game().floorParnetTrm[static_cast<size_t>(lane)];
  for (Transform* child : root->children()) {
    // rfind with start 0 can match only at the very beginning, so this is a prefix test and takes
    // any number after "floorPoint".
    if (child->gameObject()->name().rfind("floorPoint", 0) == 0) out.push_back(child);
  }
  return out;
}

TEST(WheelScaleRace, TheLanesGrowOneFloorPerFrameThenTheEndWallsLoosenAndPlayShows) {
  WheelScaleWorld w;
  // Loaded directly and stepped by hand, because each expectation below belongs to one exact
  // frame: floor 1 with the load, floor 2 on the first frame, lanesBuilt on the second.
  engine::SceneManager::LoadSceneImmediate(WheelScaleScene::kBuildIndex);
  // The first floor comes with the scene, the next one frame later.
  ASSERT_EQ(w.game().floorsBuilt(), 1);
  EXPECT_EQ(Floors(0).size(), 1u);
  EXPECT_EQ(Floors(1).size(), 1u);
  w.world.Frame();
  EXPECT_EQ(w.game().floorsBuilt(), 2);
  EXPECT_FALSE(w.game().lanesBuilt());
  // Alone the race plays level 0: two floors.
  EXPECT_EQ(w.game().floorCount(), 2);
  w.world.Frame();
  ASSERT_TRUE(w.game().lanesBuilt());
  for (int lane = 0; lane < 2; ++lane) {
    const std::vector<Transform*> floors = Floors(lane);
    // The count has to be an ASSERT: the loop and the floors[0] below would index into an empty
    // list if a lane had no floors.
    ASSERT_EQ(floors.size(), 2u);
    for (size_t i = 0; i < floors.size(); ++i) {
      // Pieces are 1000 apart and the first starts at 440, so the two floors sit at 440 and 1440.
      // The end piece checked below takes the next place in the same row, 2440.
      EXPECT_FLOAT_EQ(floors[i]->localPosition().z, 1000.f * static_cast<float>(i) + 440.f);
      EXPECT_EQ(floors[i]->GetChild(0)->localScale(), Vector3(10.f));
    }
    // Both lanes hold the same pieces in the same order.
    EXPECT_EQ(floors[0]->GetChild(0)->gameObject()->name(),
              Floors(0)[0]->GetChild(0)->gameObject()->name());
  }
  Transform* end = w.game().floorParnetTrm[1]->Find("Finish");
  ASSERT_NE(end, nullptr);
  EXPECT_FLOAT_EQ(end->localPosition().z, 2440.f);
  EXPECT_FLOAT_EQ(w.game().endWallPosX,
                  GameObject::FindWithTag("EndWall")->transform()->position().x);
  // The road is measured from where the player's car stands now to the end wall, so this holds
  // only before the car has moved. Progress is later worked out against this length.
  EXPECT_FLOAT_EQ(w.game().roadLength, w.game().endWallPosX - WheelScaleWorld::PlayerX());

  // The bricks are fetched once and the same pointers are looked at again a frame later. An empty
  // list has to stop the test, since front() needs an element and none_of is true for no bricks at
  // all.
  const auto bricks = end->gameObject()->GetComponentsInChildren<engine::Rigidbody>();
  ASSERT_FALSE(bricks.empty());
  EXPECT_TRUE(bricks.front()->isKinematic()) << "the wall holds while the lanes are built";
  EXPECT_FALSE(WheelScaleWorld::Active(w.panel().btnPlayObj));
  w.world.Frame();
  // The walls loosen one frame after lanesBuilt turns true, not in the same frame; the Play button
  // follows within another 0.15 s.
  EXPECT_TRUE(std::none_of(bricks.begin(), bricks.end(), [](auto* b) { return b->isKinematic(); }));
  w.world.RunFor(0.15f);
  EXPECT_TRUE(WheelScaleWorld::Active(w.panel().btnPlayObj));
}

TEST(WheelScaleRace, TheFirstLaneHasNoBallsAndTheSecondKeepsThem) {
  // Level 0 draws its two pieces at random: seeds until a ball pit comes up.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    // The world lives for one pass of the loop, so the static game() that Floors goes through
    // finds the race of the current seed.
    WheelScaleWorld w(seed);
    w.LoadStandalone();
    w.world.Frames(2);
    int hidden = 0, shown = 0;
    for (int lane = 0; lane < 2; ++lane) {
      for (Transform* floor : Floors(lane)) {
        for (Transform* part : floor->GetChild(0)->children()) {
          if (!part->gameObject()->CompareTag("Ball")) continue;
          (part->gameObject()->activeSelf() ? shown : hidden) += 1;
          // activeSelf is the ball's own switch. The same ball must be off in lane 0 and on in
          // lane 1, so lane 0 feeds `hidden` and lane 1 feeds `shown`.
          EXPECT_EQ(part->gameObject()->activeSelf(), lane == 1) << "lane " << lane;
        }
      }
    }
    // A race without balls proves nothing, so it is passed over and the next seed is tried. With
    // balls the two counts must match, as both lanes hold the same pieces.
    if (hidden + shown == 0) continue;
    EXPECT_EQ(hidden, shown);
    return;
  }
  FAIL() << "no ball pit in 40 races";
}

TEST(WheelScaleRace, OneFingerSlidingUpOrDownSizesTheWheelsWithinTheirBounds) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleGameMgr& game = w.game();
  engine::WheelVehicle* car = game.m_Car;
  // The unscaled values are kept by the game, while the car's own are overwritten as the wheels
  // change size. Every expectation below is worked out from these, not from what the car held a
  // moment ago.
  const float radius = game.wheelRadius, top = game.maxSpeed, torque = game.fullTorqueOverAllWheels;
  const float meshScale = game.wheelMeshesScale, bodyY = game.bodyPosY;
  const Vector2 grip = WheelScaleWorld::Grip();

  w.FingerDown(grip);
  w.Slide(grip, 50.f, 5);  // 50 pixels up
  // A hundred pixels are worth 1.0 of scale, so 50 give 0.5. From scale s follow radius x (1 + s),
  // top speed x (1 - 0.3 s) and torque x (1 + 0.3 s): here 1.5, 0.85 and 1.15. Big wheels pull
  // harder but run slower.
  EXPECT_NEAR(game.ScaleParam(), 0.5f, 1e-4f);
  EXPECT_NEAR(car->wheelColliders[0]->radius, radius * 1.5f, 1e-3f);
  EXPECT_NEAR(car->wheelMeshes[3]->localScale().y, meshScale * 1.5f, 1e-3f);
  EXPECT_NEAR(car->wheelMeshes[3]->localScale().x, meshScale, 1e-3f)
      << "the wheels grow in diameter only";
  EXPECT_NEAR(car->maxSpeed, top * 0.85f, 1e-2f);
  EXPECT_NEAR(car->fullTorqueOverAllWheels, torque * 1.15f, 1.f);
  EXPECT_NEAR(game.bodyTrm->localPosition().y, bodyY + 1.2f, 1e-3f);
  EXPECT_EQ(w.panel().scaleText()->text(), "0.5");

  // Far past the top and far past the bottom: held at the limits.
  w.Slide(grip + Vector2(0.f, 50.f), 400.f, 8);
  // Another 400 pixels would bring 0.5 + 4.0 = 4.5, so the value is held at 1.5 and the radius at
  // 2.5 times its base.
  EXPECT_FLOAT_EQ(game.ScaleParam(), 1.5f);
  EXPECT_NEAR(car->wheelColliders[0]->radius, radius * 2.5f, 1e-3f);
  // Each slide starts where the last one ended, 50 + 400 = 450 above the grip, so that the finger
  // does not jump. Going down 900 from there would give far less than zero, and the scale stops at
  // 0.
  w.Slide(grip + Vector2(0.f, 450.f), -900.f, 8);
  EXPECT_FLOAT_EQ(game.ScaleParam(), 0.f);
  EXPECT_NEAR(car->maxSpeed, top, 1e-2f);

  // Sideways changes nothing.
  w.FingerTo(grip + Vector2(200.f, -450.f));
  // The slide ended at 450 - 900 = -450, and the finger kept that height, so only x has changed.
  EXPECT_FLOAT_EQ(game.ScaleParam(), 0.f);
  w.FingerUp(grip + Vector2(200.f, -450.f));

  // Two fingers on the screen: no sizing at all.
  w.FingerDown(grip);
  w.FingerDown(grip + Vector2(-300.f, 0.f), WheelScaleWorld::kSecondFinger);
  // With one finger these 80 pixels would make 0.8.
  w.Slide(grip, 80.f, 4);
  EXPECT_FLOAT_EQ(game.ScaleParam(), 0.f);
  // Lifting either finger lets go of the touch area; a fresh press slides again.
  w.FingerUp(grip + Vector2(-300.f, 0.f), WheelScaleWorld::kSecondFinger);
  w.FingerUp(grip + Vector2(0.f, 80.f));
  w.FingerDown(grip);
  w.Slide(grip, 30.f, 3);
  // A press counts from where it lands: 30 pixels give 0.3, and nothing of the 80 pixels dragged
  // with two fingers is added.
  EXPECT_NEAR(game.ScaleParam(), 0.3f, 1e-4f);

  // Moves after the finger left the screen do nothing.
  w.FingerUp(grip + Vector2(0.f, 30.f));
  w.FingerTo(grip + Vector2(0.f, 300.f));
  EXPECT_NEAR(game.ScaleParam(), 0.3f, 1e-4f);
}

TEST(WheelScaleRace, AFingerThatWentDownOnTheReturnButtonDoesNotSizeTheWheels) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  const Vector2 onButton =
      WheelScaleWorld::CentreOf(w.panel().transform()->Find("GameAnchor/BtnReturn")->gameObject());
  w.FingerDown(onButton);
  w.Slide(onButton, -60.f, 4);
  EXPECT_FLOAT_EQ(w.game().ScaleParam(), 0.f);
  // The finger is still on the screen here, yet the game does not hold it as its own: the press
  // went to the button and never to the touch area.
  EXPECT_FALSE(w.game().isPointerDown);
}

TEST(WheelScaleRace, AStopZoneEndsTheDriveAndNothingWritesToTheCarAfterwards) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScale::CarCtrl* player = w.game().playerCar();
  WheelScale::AICtrl* ai = w.game().aiCar();
  // Each car needs a zone of its own, since they drive in separate lanes and the wait below is for
  // both to stop.
  WheelScaleWorld::StopZoneAhead(player->transform(), 60.f);
  WheelScaleWorld::StopZoneAhead(ai->transform(), 60.f);
  ASSERT_TRUE(w.RunUntil([&] { return !player->isMove && !ai->isMove; }, 5.f));
  w.world.Frame();
  // Controller, wheels and engine sound are gone.
  EXPECT_EQ(player->GetComponent<engine::WheelVehicle>(), nullptr);
  EXPECT_EQ(ai->GetComponent<engine::WheelVehicle>(), nullptr);
  EXPECT_TRUE(player->GetComponentsInChildren<engine::WheelCollider>(true).empty());
  EXPECT_EQ(player->GetComponent<engine::VehicleEngineSound>(), nullptr);
  EXPECT_FLOAT_EQ(player->timer, 2.f);

  // The finger and the AI go on as before: the cars lie where they stopped.
  w.world.RunFor(1.f);
  // The resting places are taken after a second of rolling out, so that the 6 unit limit below
  // measures only what happens later, not the braking itself.
  const float px = WheelScaleWorld::PlayerX(), ax = WheelScaleWorld::AIX();
  const float bodyY = w.game().bodyTrm->localPosition().y;
  w.FingerDown(WheelScaleWorld::Grip());
  w.Slide(WheelScaleWorld::Grip(), 120.f, 6);
  w.world.RunFor(3.f);
  EXPECT_LT(glm::length(player->carRigid->velocity()), 2.f);
  EXPECT_LT(glm::length(ai->carRigid->velocity()), 2.f);
  EXPECT_NEAR(WheelScaleWorld::PlayerX(), px, 6.f);
  EXPECT_NEAR(WheelScaleWorld::AIX(), ax, 6.f);
  EXPECT_FLOAT_EQ(w.game().bodyTrm->localPosition().y, bodyY) << "a stopped car is not resized";
  // m_Car reads as empty once the vehicle component is gone, so code that reaches the car through
  // it has to check it after a stop.
  EXPECT_FALSE(w.game().m_Car);
}

TEST(WheelScaleRace, TheFirstCarAtTheEndWallDecidesTheRaceOnce) {
  struct Case {
    bool aiFirst;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.aiFirst ? "the AI first" : "the player first");
    WheelScaleWorld w;
    w.LoadStandalone();
    ASSERT_TRUE(w.StartRace());
    WheelScaleGameMgr& game = w.game();
    WheelScaleUIMgr& panel = w.panel();
    Transform* first = c.aiFirst ? game.aiTrm.get() : game.playerCar()->transform();
    Transform* second = c.aiFirst ? game.playerCar()->transform() : game.aiTrm.get();
    // Put 80 units short of the wall, the car still has to drive through it by itself, so the
    // normal finish path decides the race.
    WheelScaleWorld::PutAt(first, game.endWallPosX - 80.f);
    ASSERT_TRUE(w.RunUntil([&] { return game.IsGameOver(); }, 5.f));
    EXPECT_EQ(game.IsFail(), c.aiFirst);
    EXPECT_EQ(game.doFinishList.size(), 1u);
    EXPECT_TRUE(WheelScaleWorld::Active(c.aiFirst ? panel.imgFailObj : panel.imgWinObj));
    EXPECT_FALSE(WheelScaleWorld::Active(c.aiFirst ? panel.imgWinObj : panel.imgFailObj));
    EXPECT_EQ(WheelScaleWorld::Active(game.winFbxPrefab), !c.aiFirst);
    // The loss is told at once; the win when the player's car reaches the end of the road.
    EXPECT_EQ(WheelScaleWorld::Active(panel.panFailObj), c.aiFirst);
    EXPECT_FALSE(WheelScaleWorld::Active(panel.panWinObj));

    WheelScaleWorld::PutAt(second, game.endWallPosX - 80.f);
    // The green image in a lane's end piece is the sign that its car has reached the end of the
    // road, which comes later than breaking the end wall. The race is decided at the wall; the win
    // panel and the engine cut wait for this.
    const auto green = [&](int lane) {
      return game.floorParnetTrm[static_cast<size_t>(lane)]
          ->Find("Finish/Canvas/imgGreen")
          ->gameObject()
          ->activeSelf();
    };
    ASSERT_TRUE(w.RunUntil([&] { return green(0) && green(1); }, 15.f))
        << "both cars reach the end of the road";
    EXPECT_EQ(game.doFinishList.size(), 1u) << "the second car changes nothing";
    EXPECT_EQ(game.IsFail(), c.aiFirst);
    EXPECT_EQ(WheelScaleWorld::Active(panel.panWinObj), !c.aiFirst);
    EXPECT_EQ(WheelScaleWorld::Active(panel.panFailObj), c.aiFirst);
    // The engines are cut at the end of the road.
    EXPECT_FLOAT_EQ(game.m_Car->maxSpeed, 0.f);
    // Sizing after the end changes nothing.
    w.FingerDown(WheelScaleWorld::Grip());
    w.Slide(WheelScaleWorld::Grip(), 80.f, 4);
    // On a running car 80 pixels would set the top speed to 1 - 0.3 x 0.8 = 0.76 of its base and
    // so start the engine again; after the end it must stay at 0.
    EXPECT_FLOAT_EQ(game.m_Car->maxSpeed, 0.f);
  }
}

TEST(WheelScaleRace, ProgressMarkersAndRankFollowTheCarsAndTheCrownTheLeader) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleGameMgr& game = w.game();
  WheelScaleUIMgr& panel = w.panel();
  // The AI stops at the start; the player drives away from it.
  WheelScaleWorld::StopZoneAhead(game.aiTrm, 40.f);
  w.world.RunFor(1.f);
  EXPECT_FALSE(WheelScaleWorld::Active(game.crownTrm->gameObject()))
      << "no crown in the first two seconds";
  const float width = panel.imgRoadwWidth;
  // A width near zero would make the marker check below pass wherever the car is.
  ASSERT_GT(width, 100.f);
  EXPECT_NEAR(panel.imgPlayerRtm->anchoredPosition().x, width * game.playerRate(), 1e-2f);
  // The rate is the share of the road already driven: 0 at the start, 1 at the end wall, 0.5 with
  // half the road left. The marker stands at that share of the bar's width.
  EXPECT_NEAR(game.playerRate(),
              1.f - (game.endWallPosX - WheelScaleWorld::PlayerX()) / game.roadLength, 0.02f);
  EXPECT_EQ(panel.txtRank->text(), "1");
  EXPECT_EQ(panel.txtRankString->text(), "st");
  ASSERT_TRUE(
      w.RunUntil([&] { return WheelScaleWorld::Active(game.crownTrm->gameObject()); }, 1.5f));
  w.world.Frame();
  EXPECT_NEAR(game.crownTrm->position().y,
              WheelScaleWorld::game().playerCar()->transform()->position().y + 30.f, 0.5f);
  EXPECT_NEAR(game.crownTrm->position().x, WheelScaleWorld::PlayerX(), 2.f);

  // The AI put ahead: rank and crown change hands.
  WheelScaleWorld::PutAt(game.aiTrm, WheelScaleWorld::PlayerX() + 150.f);
  // PutAt moves the car between frames; rank, crown and target are looked at after the game has
  // had frames to compare the cars again.
  w.world.Frames(3);
  EXPECT_EQ(panel.txtRank->text(), "2");
  EXPECT_EQ(panel.txtRankString->text(), "nd");
  EXPECT_EQ(game.targetTrm.get(), game.aiTrm.get());
}

TEST(WheelScaleRace, TheCrownNeverShowsWhenTheAILeadsThroughout) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleWorld::StopZoneAhead(w.game().playerCar()->transform(), 40.f);
  // Six seconds is well past the two seconds after which the crown would show for a leading
  // player, so its absence is not just the opening wait.
  w.world.RunFor(6.f);
  EXPECT_FALSE(WheelScaleWorld::Active(w.game().crownTrm->gameObject()));
  EXPECT_EQ(w.panel().txtRank->text(), "2");
}

TEST(WheelScaleRace, PlayCountsThreeTwoOneGoASecondApartAndTheCarsLeaveAtFour) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.RunUntil([&] { return WheelScaleWorld::Active(w.panel().btnPlayObj); }, 2.f));
  WheelScaleUIMgr& panel = w.panel();
  const Vector2 at = WheelScaleWorld::CentreOf(panel.btnPlayObj);
  w.FingerDown(at);
  // The lift is only queued here and the frame is run by hand, so t = 0 below is the frame of the
  // click.
  WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kFinger, at);
  w.world.Frame();  // the click
  EXPECT_FALSE(WheelScaleWorld::Active(panel.btnPlayObj));
  EXPECT_TRUE(WheelScaleWorld::Active(panel.tipsObj));
  EXPECT_TRUE(WheelScaleWorld::Active(panel.rateBgObj));
  const float startX = WheelScaleWorld::PlayerX();
  struct Mark {
    float at;
    const char* text;
    bool tips;
  };
  float t = 0.f;
  for (const Mark m : {Mark{0.5f, "3", true}, Mark{1.5f, "2", true}, Mark{2.5f, "1", true},
                       Mark{3.5f, "GO!", false}}) {
    // RunFor takes a length, not a point in time: 0.5 s first, then 1 s between marks. The marks
    // lie in the middle of each second, where a frame more or less cannot change the text.
    w.world.RunFor(m.at - t);
    t = m.at;
    EXPECT_EQ(panel.txtTimer->text(), m.text) << m.at;
    EXPECT_EQ(WheelScaleWorld::Active(panel.tipsObj), m.tips) << m.at;
  }
  // 3.5 + 0.45 = 3.95 s, just before the start; the 0.1 s further down carries it to 4.05 s, just
  // after.
  w.world.RunFor(0.45f);
  EXPECT_FALSE(w.game().IsStartMove());
  EXPECT_NEAR(WheelScaleWorld::PlayerX(), startX, 0.5f) << "the cars stand during the countdown";
  w.world.RunFor(0.1f);
  EXPECT_TRUE(w.game().IsStartMove());
  w.world.RunFor(1.f);
  EXPECT_GT(WheelScaleWorld::PlayerX(), startX + 20.f);
  EXPECT_GT(WheelScaleWorld::AIX(), startX + 20.f);
}

TEST(WheelScaleRace, AloneTheOwnPanelsRestartOnceEvenWhenTwoFingersTapNext) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleGameMgr& game = w.game();
  WheelScaleWorld::PutAt(game.playerCar()->transform(), game.endWallPosX - 80.f);
  ASSERT_TRUE(w.RunUntil([&] { return WheelScaleWorld::Active(w.panel().panWinObj); }, 15.f));
  // A Ref turns empty when its object is destroyed, which is how the test sees that the old race
  // is gone. A plain pointer could not tell.
  const engine::Ref<WheelScaleGameMgr> before = WheelScaleGameMgr::instance;
  const Vector2 next =
      WheelScaleWorld::CentreOf(w.panel().transform()->Find("PanWin/Card/BtnNext")->gameObject());
  // Two fingers land on Next together and lift together: two clicks in one frame.
  WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kFinger, next);
  WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kSecondFinger,
                                          next + Vector2(30.f, 0.f));
  w.world.Frame();
  WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kFinger, next);
  WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kSecondFinger, next + Vector2(30.f, 0.f));
  w.world.Frame();
  ASSERT_FALSE(before) << "a fresh race";
  const engine::Ref<WheelScaleGameMgr> after = WheelScaleGameMgr::instance;
  ASSERT_TRUE(after);
  // A second load set off by the other finger would replace the instance within these frames, and
  // the comparison with `after` would fail.
  w.world.Frames(3);
  EXPECT_EQ(WheelScaleGameMgr::instance.get(), after.get()) << "built once, not twice";
  EXPECT_EQ(WheelScaleWorld::ActiveScene(), WheelScaleScene::kBuildIndex);
}

TEST(WheelScaleRace, AloneTheLossPanelRevivesByReloadingTheRace) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleWorld::PutAt(w.game().aiTrm, w.game().endWallPosX - 80.f);
  ASSERT_TRUE(w.RunUntil([&] { return WheelScaleWorld::Active(w.panel().panFailObj); }, 15.f));
  const engine::Ref<WheelScaleGameMgr> before = WheelScaleGameMgr::instance;
  w.TapUi(w.panel().transform()->Find("PanFail/Card/BtnRevive")->gameObject());
  EXPECT_FALSE(before);
  ASSERT_TRUE(WheelScaleGameMgr::instance);
  // The reloaded race is back before its countdown: it waits for Play instead of driving off.
  EXPECT_FALSE(WheelScaleGameMgr::instance->IsStartMove());
}

// A trigger of the track `ahead` in front of a car, as the floors place them.
GameObject* TrackItemAhead(const Transform* car, const char* tag, float ahead) {
  GameObject* item = GameObject::Create(tag);
  item->SetTag(tag);
  // The cars drive along world x, so `ahead` is added there. The box is 10 long, 20 high and 30
  // wide, and being a trigger it reports the car without stopping it.
  item->transform()->SetPosition(car->position() + Vector3(ahead, 5.f, 0.f));
  auto* box = item->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(10.f, 20.f, 30.f));
  box->SetIsTrigger(true);
  return item;
}

TEST(WheelScaleRace, ASpeedPadBoostsTheCarUntilItsWheelsAreNextResized) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScaleGameMgr& game = w.game();
  engine::Ref<GameObject> pad =
      TrackItemAhead(game.playerCar()->transform(), WheelScale::ItemCollider::kSpeedupTag, 60.f);
  // An exact comparison works because the boost puts this constant in place of the top speed
  // instead of scaling the old one.
  ASSERT_TRUE(
      w.RunUntil([&] { return game.m_Car->maxSpeed == WheelScale::BaseCar::kBoostTopSpeed; }, 3.f));
  EXPECT_FLOAT_EQ(game.m_Car->fullTorqueOverAllWheels, WheelScale::BaseCar::kBoostTorque);
  EXPECT_FLOAT_EQ(game.m_Car->tractionControl, 0.f);
  w.world.Frame();
  EXPECT_FALSE(pad) << "the pad is taken";
  EXPECT_TRUE(w.RunUntil(
      [&] { return game.playerCar()->carRigid->velocity().x > game.maxSpeed + 20.f; }, 5.f))
      << "faster than the unboosted top speed";
  // The smallest slide resizes the wheels, and the boost is gone with it.
  w.FingerDown(WheelScaleWorld::Grip());
  w.Slide(WheelScaleWorld::Grip(), 10.f, 1);
  // 10 pixels are 0.1 of scale: 0.97 of the base top speed and 1.03 of the base torque. Resizing
  // starts from the game's base values, so nothing of the boost is left in the result.
  EXPECT_NEAR(game.m_Car->maxSpeed, game.maxSpeed * (1.f - 0.3f * 0.1f), 0.01f);
  EXPECT_NEAR(game.m_Car->fullTorqueOverAllWheels, game.fullTorqueOverAllWheels * 1.03f, 1.f);
}

TEST(WheelScaleRace, AWindmillTurnsWithTheCarsSpeedAndSlowsAFastCar) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScale::CarCtrl* car = w.game().playerCar();
  // The car needs some speed first, as the test divides each frame's speed by the one before.
  w.world.RunFor(1.5f);
  GameObject* mill = TrackItemAhead(car->transform(), WheelScale::ItemCollider::kWindmillTag, 40.f);
  // Speeds frame by frame until the windmill turns: the car speeds up all along but for the
  // one frame it meets the windmill.
  std::vector<float> speeds{car->carRigid->velocity().x};
  ASSERT_TRUE(w.RunUntil(
      [&] {
        speeds.push_back(car->carRigid->velocity().x);
        // w is the cosine of half the angle, 1 when unturned, so below 0.9999 means turned by more
        // than about 1.6 degrees. The absolute value is taken because q and -q are the same
        // rotation.
        return glm::abs(mill->transform()->localRotation().w) < 0.9999f;
      },
      2.f))
      << "the windmill starts turning when the car meets it";
  float drop = 1.f;
  // Keeps the sharpest fall from one frame to the next; from 50 to 44, say, is 0.88. Frames of
  // speeding up give ratios above 1 and never replace the starting value.
  for (size_t i = 1; i < speeds.size(); ++i) drop = std::min(drop, speeds[i] / speeds[i - 1]);
  EXPECT_NEAR(drop, 0.88f, 0.03f) << "the car keeps 0.88 of its speed";
  w.world.RunFor(0.6f);
  const engine::Quaternion settled = mill->transform()->localRotation();
  EXPECT_GT(glm::abs(settled.x), 0.01f) << "turned about its own x axis";
  EXPECT_NEAR(settled.y, 0.f, 1e-4f);
  w.world.RunFor(0.5f);
  // For unit quaternions a dot product of 1 or -1 means the same orientation, so the windmill has
  // not turned since `settled` was taken.
  EXPECT_NEAR(glm::abs(glm::dot(settled, mill->transform()->localRotation())), 1.f, 1e-5f)
      << "the tween is over in 0.5 s";
}

TEST(WheelScaleRace, TheAIWaitsTwoSecondsAndPumpsItsWheelsWhenItIsBlocked) {
  WheelScaleWorld w;
  w.LoadStandalone();
  ASSERT_TRUE(w.StartRace());
  WheelScale::AICtrl* ai = w.game().aiCar();
  // A wall right in front of the AI's car holds it at the start.
  GameObject* wall = GameObject::Create("Block");
  wall->transform()->SetPosition(ai->transform()->position() + Vector3(22.f, 10.f, 0.f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4.f, 40.f, 30.f));
  w.world.RunFor(1.9f);
  EXPECT_FLOAT_EQ(ai->wheelScaleParam, 0.f) << "nothing in the first two seconds";
  EXPECT_FALSE(ai->isPosScale);
  ASSERT_TRUE(w.RunUntil([&] { return ai->isPosScale; }, 1.5f)) << "two equal position samples";
  // Both start beyond the other end of the range, so the first sample replaces them.
  float lowest = 10.f, highest = 0.f;
  for (int i = 0; i < 120; ++i) {
    w.world.Frame();
    lowest = std::min(lowest, ai->wheelScaleParam);
    highest = std::max(highest, ai->wheelScaleParam);
  }
  // The scale moves by 5 a second and is looked at once a frame, so it can miss its turning point
  // by a step: at 60 frames a second 5 / 60 = 0.083. The upper limit allows two such steps.
  EXPECT_NEAR(lowest, 0.f, 5.f * WheelScaleWorld::kFrame);
  EXPECT_GT(highest, 1.f);
  EXPECT_LT(highest, 1.f + 5.f * 2.f * WheelScaleWorld::kFrame) << "it turns just above 1";
  EXPECT_NEAR(ai->m_AICar->wheelColliders[0]->radius, ai->wheelRadius * (1.f + ai->wheelScaleParam),
              1e-3f);
  // Free again: the next sample that differs ends the pumping.
  engine::Destroy(wall);
  ASSERT_TRUE(w.RunUntil([&] { return !ai->isPosScale; }, 2.f));
  EXPECT_FLOAT_EQ(ai->posScaleParam, 1.f);
}

// Every clip played since the start of the test, as "clip" (" loop" for loops).
std::vector<std::string> Played() {
  std::vector<std::string> out;
  for (const auto& play : engine::AudioSystem::Get().history())
    out.push_back(play.clip + (play.loop ? " loop" : ""));
  return out;
}
bool Heard(const std::string& clip) {
  // Kept in a variable because begin() and end() must come from the same vector; two calls of
  // Played() would give two. The match is exact, so a looping clip is found only with " loop" at
  // the end.
  const std::vector<std::string> played = Played();
  return std::find(played.begin(), played.end(), clip) != played.end();
}

TEST(WheelScaleRace, ItsMusicTheCountdownTheHornTheEngineTheCrashAndTheWinSound) {
  WheelScaleWorld w;
  w.LoadStandalone();
  EXPECT_TRUE(Heard("Music/WheelScale loop"));
  ASSERT_TRUE(w.StartRace());
  w.world.Frame();
  EXPECT_TRUE(Heard("Sounds/CountdownTick"));
  EXPECT_TRUE(Heard("Sounds/Horn")) << "both cars set off";
  EXPECT_TRUE(Heard("Sounds/EngineLoop loop"));
  // The history only grows during the test, so the win sound has to be ruled out here, before the
  // finish, for the later check to mean anything.
  EXPECT_FALSE(Heard("Sounds/ScreenWin"));
  WheelScaleWorld::PutAt(w.game().playerCar()->transform(), w.game().endWallPosX - 80.f);
  ASSERT_TRUE(w.RunUntil([&] { return w.game().IsGameOver(); }, 5.f));
  EXPECT_TRUE(Heard("Sounds/CarCrash")) << "through the end wall";
  EXPECT_TRUE(Heard("Sounds/ScreenWin"));
  EXPECT_FALSE(Heard("Sounds/ScreenFail"));
}

}  // namespace
}  // namespace wheelscaletest
