// The racing kit: the input manager handing controls to registered cars, the waypoint follower,
// the lobby that outlives scenes, and the camera controllers.

#include <gtest/gtest.h>

#include "engine/physics/racing/actor_input.h"
#include "engine/physics/racing/camera_controller.h"
#include "engine/physics/racing/input_manager.h"
#include "engine/physics/racing/local_lobby.h"
#include "engine/physics/racing/vehicle_ai.h"
#include "engine/physics/racing/waypoint_list.h"
#include "engine/scene/scene_manager.h"
#include "physics_test_util.h"

using engine::ActorInput;
using engine::GameObject;
using engine::InputManager;
using engine::TestWorld;
using engine::Vector2;
using engine::Vector3;
using physicstest::ExpectNear;

namespace {

// A car that writes down the operations it is handed (axes only when they change).
class RecordingCar : public engine::Component, public ActorInput {
 public:
  // Only button operations are listed here. Axis and joystick values overwrite the fields below
  // and leave no entry, so the lists compared in the tests hold button events alone.
  std::vector<std::string> calls;
  float steering = 0.f, gas = 0.f;
  Vector2 joystick{0.f};

  void MainActionPressed() override { calls.push_back("MainPressed"); }
  void MainActionDown() override { calls.push_back("MainDown"); }
  void MainActionReleased() override { calls.push_back("MainReleased"); }
  void AltActionPressed() override { calls.push_back("AltPressed"); }
  void RespawnActionPressed() override { calls.push_back("RespawnPressed"); }
  void LeftPressed() override { calls.push_back("LeftPressed"); }
  void LeftReleased() override { calls.push_back("LeftReleased"); }
  void UpPressed() override { calls.push_back("UpPressed"); }
  void MobileJoystickPosition(Vector2 position) override { joystick = position; }
  void HorizontalPosition(float value) override { steering = value; }
  void VerticalPosition(float value) override { gas = value; }
};

InputManager* MakeInputManager(TestWorld& world) {
  return world.Create("Input")->AddComponent<InputManager>();
}

}  // namespace

TEST(InputManager, HandsEachRegisteredCarItsControlsEveryFrame) {
  TestWorld world;
  InputManager* input = MakeInputManager(world);
  // The instance is available as soon as the component is added, before any frame has run.
  EXPECT_EQ(InputManager::instance(), input);
  auto* car = world.Create("Car")->AddComponent<RecordingCar>();
  input->SetPlayer(0, car);
  EXPECT_EQ(input->player(0), car);

  struct Frame {
    bool main, left, up, respawn;
    float horizontal;
    std::vector<std::string> calls;
  };
  // The rows build on one another. In the second, main is still held, so it gives MainDown without
  // a new MainPressed. In the third, up is still held and gives no call, while main and left were
  // let go and each give a release.
  const Frame frames[] = {
      {true, false, false, false, 0.5f, {"MainPressed", "MainDown"}},
      {true, true, true, false, -1.f, {"MainDown", "LeftPressed", "UpPressed"}},
      {false, false, true, true, 0.f, {"MainReleased", "RespawnPressed", "LeftReleased"}},
  };
  for (const Frame& f : frames) {
    // The controls are changed in place through the reference and keep their values between
    // frames, so every one used here is written anew for each row.
    auto& controls = input->controls(0);
    controls.main = f.main;
    controls.left = f.left;
    controls.up = f.up;
    controls.respawn = f.respawn;
    controls.horizontal = f.horizontal;
    controls.vertical = 0.25f;
    controls.joystick = {f.horizontal, 1.f};
    // Cleared just before the frame, so the list holds the calls of this row only.
    car->calls.clear();
    world.Frame();
    // Both lists are sorted because the test fixes which calls are made, not the order between
    // buttons.
    std::vector<std::string> sorted = car->calls, expected = f.calls;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(car->steering, f.horizontal);
    EXPECT_EQ(car->gas, 0.25f);
    EXPECT_EQ(car->joystick, Vector2(f.horizontal, 1.f));
  }
}

TEST(InputManager, DisabledAndDestroyedCarsHearNothing) {
  TestWorld world;
  InputManager* input = MakeInputManager(world);
  auto* kept = world.Create("Kept")->AddComponent<RecordingCar>();
  auto* dropped = world.Create("Dropped")->AddComponent<RecordingCar>();
  auto* destroyed = world.Create("Destroyed")->AddComponent<RecordingCar>();
  input->SetPlayer(0, kept);
  input->SetPlayer(1, dropped);
  input->SetPlayer(2, destroyed);
  input->DisablePlayer(1);
  // This car is destroyed while still registered. The manager must then give null for its slot and
  // get through the next frame without calling it.
  engine::DestroyImmediate(destroyed->gameObject());
  EXPECT_EQ(input->player(2), nullptr);
  // The controls of all three slots are pushed over, even those without a listening car, so a
  // value of 0 on the dropped car means that it was not called.
  for (int id : {0, 1, 2}) input->controls(id).horizontal = 1.f;
  world.Frame();
  EXPECT_EQ(kept->steering, 1.f);
  EXPECT_EQ(dropped->steering, 0.f);

  // Main is held for a whole frame first, so that letting it go would normally be due to give
  // MainReleased. After GameReset neither that nor MainDown may arrive.
  input->controls(0).main = true;
  world.Frame();
  input->GameReset();
  kept->calls.clear();
  world.Frame();
  EXPECT_TRUE(kept->calls.empty()) << "a reset releases quietly";
  // The steering was 1 before the reset, so 0 shows that the car still gets its axes, now from
  // cleared controls.
  EXPECT_EQ(kept->steering, 0.f);
}

TEST(VehicleAI, SteersTowardsTheNextWaypointFromItsStartingIndex) {
  TestWorld world;
  auto* list = world.Create("AIWaypoints")->AddComponent<engine::WaypointList>();
  // The waypoints go round a square of side 50. Their indices follow the order added: 1 is (50, 0,
  // 50) and 2 is (50, 0, 0).
  for (Vector3 p : {Vector3(0, 0, 50), Vector3(50, 0, 50), Vector3(50, 0, 0), Vector3(0, 0, 0)}) {
    list->Add(p);
  }
  GameObject* car = world.Create("Car");
  auto* input = car->AddComponent<RecordingCar>();
  auto* ai = car->AddComponent<engine::VehicleAI>();
  ai->waypoints = list;
  // Set before the first frame, so the follower heads for index 1 without ever going to index 0.
  ai->startingWaypoint = 1;

  struct Case {
    Vector3 position;
    float heading;  // yaw, degrees
    int waypoint;
    float steering;
    float gas;
  };
  // The order of the rows matters, as the current waypoint carries over. In the third the car is
  // about 2.2 units from waypoint 1, so the follower moves on to 2 and steers for it in that same
  // frame. With the target almost straight behind, steering is at full left and gas is halved.
  const Case cases[] = {
      {{0, 0, 0}, 45.f, 1, 0.f, 1.f},           // heading straight for (50, 0, 50)
      {{0, 0, 0}, 0.f, 1, 1.f, 1.f},            // it lies 45 degrees to the right
      {{52, 0, 49}, 0.f, 2, -1.f, 0.5f},        // reached: the next is behind, to the left
      {{50, 0, 10}, 180.f, 2, 0.f, 1.f},        // driving down to it
  };
  for (const Case& c : cases) {
    car->transform()->SetPosition(c.position);
    // The car has no body, so each frame is judged from exactly this place and heading.
    car->transform()->SetRotation(engine::Euler(0, c.heading, 0));
    world.Frame();
    EXPECT_EQ(ai->currentWaypoint(), c.waypoint);
    EXPECT_NEAR(input->steering, c.steering, 1e-3f);
    EXPECT_EQ(input->gas, c.gas);
  }

  ai->Active = false;
  // A value outside the -1 to 1 seen above, so any write by the follower would show.
  input->steering = 7.f;
  world.Frame();
  EXPECT_EQ(input->steering, 7.f) << "an inactive follower leaves the car alone";
}

TEST(LocalLobby, KeepsItsEntrantsAcrossSceneLoads) {
  TestWorld world;
  engine::SceneManager::Register(1, "Race", [](engine::SceneBuild&) {});
  auto& lobby = engine::LocalLobby::Instance();
  // The first value is the position that Find looks up, and the last marks a bot.
  lobby.AddEntrant({0, "Player1", "Car07", -1, false});
  lobby.AddEntrant({1, "Bot2", "AI03", -1, true});
  // The scene loaded is empty and adds no entrants, so whatever is found afterwards was kept by
  // the lobby.
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(1));
  ASSERT_EQ(engine::LocalLobby::Instance().entrants().size(), 2u);
  const engine::LobbyEntrant* bot = lobby.Find(1);
  ASSERT_TRUE(bot);
  EXPECT_EQ(bot->vehicleName, "AI03");
  EXPECT_TRUE(bot->isBot);
  EXPECT_EQ(bot->vehicleIndex, -1);

  // Position 1 is already taken, so this replaces the entrant instead of adding a third. The test
  // then calls Find again and does not read through the earlier pointer.
  lobby.AddEntrant({1, "Bot2", "AI05", 2, true});
  EXPECT_EQ(lobby.entrants().size(), 2u) << "one entrant per position";
  EXPECT_EQ(lobby.Find(1)->vehicleName, "AI05");
  lobby.Clear();
  EXPECT_TRUE(lobby.entrants().empty());
  EXPECT_EQ(lobby.Find(0), nullptr);
}

TEST(CameraController, FollowsTheFirstHumanCarStillThere) {
  TestWorld world;
  auto* rig = world.Create("Rig")->AddComponent<engine::CameraController>();
  // With no smoothing the camera stands exactly at target plus offset after a single frame, which
  // the tight tolerances below depend on.
  rig->followSharpness = 0.f;
  GameObject* bot = world.Create("Bot");
  bot->transform()->SetPosition({20, 0, 0});
  GameObject* gone = world.Create("Gone");
  GameObject* human = world.Create("Human");
  human->transform()->SetPosition({0, 0, 10});
  // The bots come first and the humans second. Both lists hold a null, and one human is destroyed
  // straight after, so the search has to step over empty and dead entries alike.
  rig->SetTargets({nullptr, bot}, {gone, nullptr, human});
  engine::DestroyImmediate(gone);

  rig->Hide();
  EXPECT_FALSE(rig->isShown());
  rig->Show();
  EXPECT_TRUE(rig->isShown());
  // No frame runs before the checks, so this call must choose the target and place the camera by
  // itself.
  rig->MoveToFirstHuman();
  EXPECT_EQ(rig->target(), human);
  ExpectNear(rig->transform()->position(), Vector3(0, 0, 10) + rig->offset, 1e-4f);
  // The camera stands at target plus offset, so the way back to the target is the offset reversed.
  ExpectNear(rig->transform()->forward(), glm::normalize(-rig->offset), 1e-3f, "looks at it");

  EXPECT_FALSE(rig->gameStarted());
  rig->OnGameStarted();
  EXPECT_TRUE(rig->gameStarted());
  engine::DestroyImmediate(human);
  // The target is gone without the rig being told, so the frame has to notice it, fall back to the
  // bots and move there.
  world.Frame();
  EXPECT_EQ(rig->target(), bot) << "no human left";
  ExpectNear(rig->transform()->position(), Vector3(20, 0, 0) + rig->offset, 1e-4f);
}
