/*
 * Builds a race, ranks its cars every frame and ends it when the player finishes. InitGame clears
 * the last race, has the world set up the road, fills the local lobby with the player and the
 * level's rivals, and makes their cars on the start slots. The cars then stand with their controls
 * off until StartGame sets the clock and the ranking going. An entrant's lobby position is the key
 * of Players and of the finish times, while the start slot is a separate index. Controls and the
 * end screen are reached through events that InitGame binds, so it has to run first.
 */
#include "minigames/drift/race_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/racing/camera_controller.h"
#include "engine/physics/racing/local_lobby.h"
#include "engine/physics/racing/vehicle_ai.h"
#include "engine/physics/racing/vehicle_information.h"
#include "engine/physics/racing/waypoint_list.h"
#include "engine/time/time.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/drift/car_controller.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/drift/level_item.h"
#include "minigames/drift/race_ranking.h"
#include "minigames/drift/ui_dirft_race.h"
#include "minigames/drift/world_manager.h"

namespace {
using engine::GameObject;
using engine::LobbyEntrant;
using engine::LocalLobby;

// The world's gravity outside the race (the engine's default), put back when the race ends.
const engine::Vector3 kDefaultGravity(0.f, -9.81f, 0.f);

// A car template's lobby name: its template's display name.
std::string DisplayName(const std::string& templateName) {
  // Falls back on the template's own name when it isn't registered or has no display name.
  const engine::Prefab* prefab =
      engine::PrefabRegistry::Find(std::string(RaceManager::kVehiclesPath) + templateName);
  return prefab && !prefab->name.empty() ? prefab->name : templateName;
}
}  // namespace

RaceManager::RaceManager(RaceManagerDef def)
    : DynamicCameras(def.dynamicCameras),
      CameraControllers(std::move(def.cameraControllers)),
      NoCollisions(def.noCollisions),
      AllCars(std::move(def.allCars)),
      ALLAICars(std::move(def.allAICars)),
      world_(def.world),
      panel_(def.panel),
      followCamera_(def.followCamera) {}

// The waypoint list is made once and outlives each race's cars. InitPlayers hands the same list to
// every car with a VehicleAI, so it has to exist before Start builds the first race.
void RaceManager::Awake() {
  m_Instance = this;
  AIWaypoints = GameObject::Create("AIWaypoints", transform());
  AIWaypoints->AddComponent<engine::WaypointList>();
}

// The race is built once every object of the scene has woken, so nothing depends on the order
// in which the scene made its managers.
void RaceManager::Start() { InitGame(); }

void RaceManager::OnDestroy() {
  // The race's heavier gravity is its own: the next scene starts with the usual one.
  engine::Physics::SetGravity(kDefaultGravity);
}

// Runs from Start and again from GameManager::GameReset, so it first takes down whatever the last
// race left. False means there is no race to start: too few slots or list entries, no checkpoint
// or no player car.
bool RaceManager::InitGame() {
  _isPlaying = false;
  _currentFinisherRank = 1;
  _currentGameTime = 0.f;
  finishTimes_.clear();
  for (auto& car : ALLPlayers) {
    if (car) engine::Destroy(car.get());
  }
  ALLPlayers.clear();
  Players.clear();

  OnDisableControlForPlayers.Bind([this] { DisableControlForPlayers(); });
  OnDisableControlForPlayer.Bind([this](BaseController* car) { DisableControlForPlayer(car); });
  OnEnableControlForPlayers.Bind([this] { EnableControlForPlayers(); });
  OnShowEndGameScreen.Bind([this](const std::string& message) { ShowEndGameScreen(message); });
  OnUpdatePlayersList = [this] { return UpdatePlayersList(); };

  minigames::MiniGameHost::Get().BeginGame();
  // The road comes before the entrants: InitTestMode reads the rivals' number and the start slots
  // from the world's current level.
  if (WorldManager* world = world_ ? world_.get() : WorldManager::m_Instance.get()) {
    world->UpdateRoadInCurLevel();
  }
  // Emptied so that a replay doesn't add its entrants to those of the race before.
  LocalLobby::Instance().Clear();
  InitTestMode();
  if (!ManagerStart()) return false;

  // Checkpoints is only read here, so it must be filled by now. m_Player is null when, for
  // instance, the player's template wasn't registered.
  if (Checkpoints.empty() || !Checkpoints.back() || !m_Player) {
    engine::LogError("RaceManager: the level has no checkpoint or no player car");
    return false;
  }
  EndPos = Checkpoints.back()->transform()->position();
  // Measured straight from the grid to the last checkpoint, not along the road; GetRate divides by
  // it and has to measure the same way.
  AllRoadLength = engine::Distance(m_Player->position(), EndPos);
  return true;
}

void RaceManager::InitTestMode() {
  _testMode = true;
  int index = 0;
  // The hub's model counts from 1, and 0 or less leaves the first car. With 20 cars, model 3 gives
  // index 2 and model 25 gives the last, 19.
  if (const int m = minigames::MiniGameHost::Get().BestCarModel(); m > 0) {
    const int n = static_cast<int>(AllCars.size());
    index = n < m ? n - 1 : m - 1;
  }
  TestHumanPlayers.clear();
  if (!AllCars.empty()) {
    TestHumanPlayers = AllCars[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(AllCars.size()) - 1))];
  }
  TestBotPlayers.clear();
  const WorldManager* world = world_ ? world_.get() : WorldManager::m_Instance.get();
  const gameDirft::LevelItem* level = world ? world->CurrentLevel() : nullptr;
  const int rivals = level ? level->m_AICount : 0;
  for (int i = 0; i < rivals && !ALLAICars.empty(); ++i) {
    // Names are reused in turn when there are more rivals than names: with six names, the seventh
    // rival gets the first one again.
    TestBotPlayers.push_back(ALLAICars[static_cast<size_t>(i) % ALLAICars.size()]);
  }
  StartPositions.clear();
  if (level) StartPositions = level->InitPos;

  LocalLobby& lobby = LocalLobby::Instance();
  bool human = false;
  // A missing player template doesn't stop the setup here: the bots still join, and InitGame gives
  // up later because no car became m_Player.
  if (!TestHumanPlayers.empty() &&
      engine::PrefabRegistry::Contains(kVehiclesPath + TestHumanPlayers)) {
    lobby.AddEntrant({0, DisplayName(TestHumanPlayers) + "1", TestHumanPlayers, -1, false});
    human = true;
  } else {
    engine::LogWarning("{} can't be instantiated for test mode. Test mode needs a prefab with a "
                       "BaseController Component.",
                       TestHumanPlayers);
  }
  // Positions must run from 0 without gaps, because the control methods count from 0 up to the
  // number of entrants. So b moves on only when a bot is really added, and a skipped template uses
  // up no number.
  int b = human ? 1 : 0;
  for (const std::string& bot : TestBotPlayers) {
    if (!engine::PrefabRegistry::Contains(kVehiclesPath + bot)) {
      engine::LogWarning("{} can't be instantiated for test mode. AI Test mode needs a prefab "
                         "with a BaseController and VehicleAI Component.",
                         bot);
      continue;
    }
    lobby.AddEntrant({b, DisplayName(bot) + std::to_string(b + 1), bot, -1, true});
    ++b;
  }
}

// Controls are switched off only after InitPlayers has filled Players, since the event's handler
// looks the cars up there.
bool RaceManager::ManagerStart() {
  if (!InitPlayers()) return false;
  UpdateNoPlayersCollisions();
  OnDisableControlForPlayers.Invoke();
  if (UIDirftRace* panel = panel_) panel->Show(false);
  return true;
}

void RaceManager::UpdateNoPlayersCollisions() {
  if (!NoCollisions) return;
  // Works on the layer, not on single cars: "Actors" is paired with itself, so a car must be on
  // that layer for the setting to reach it.
  const int actors = engine::LayerMask::NameToLayer("Actors");
  engine::Physics::IgnoreLayerCollision(actors, actors, true);
}

bool RaceManager::InitPlayers() {
  // A copy, so that the reordering below leaves the lobby's own order alone.
  std::vector<LobbyEntrant> entrants = LocalLobby::Instance().entrants();
  if (BotsFirstInStartingLine) {
    // Bots keep their order among themselves and the player comes last. With three rivals the
    // player, at lobby position 0, stands on slot 3, the one whose top speed
    // RoadGeometry::ArmDistance reads.
    std::stable_partition(entrants.begin(), entrants.end(),
                          [](const LobbyEntrant& e) { return e.isBot; });
  }
  const WorldManager* world = world_ ? world_.get() : WorldManager::m_Instance.get();
  const gameDirft::LevelItem* level = world ? world->CurrentLevel() : nullptr;
  const size_t count = entrants.size();
  if (StartPositions.size() < count) {
    const std::string warning = "You only have " + std::to_string(StartPositions.size()) +
                                " start positions in your scene but have " + std::to_string(count) +
                                " players ready to start. Either remove players or add more Start "
                                "positions in your scene.";
    engine::LogWarning("{}", warning);
    // No race can run without every car: the player goes back to the hub, told why, instead of
    // meeting a race with no car later.
    if (!leaving_) {
      // Leaving is asked for once, even if another reset runs into the same refusal before the
      // scene is gone.
      leaving_ = true;
      minigames::LevelLoadFailure::Leave(warning);
    }
    return false;
  }
  // The loop below reads these lists by slot index, so each needs an entry for every car. Checking
  // before the first car is made means a refusal leaves no half-built grid.
  if (!level || level->InitCurPointCount.size() < count || level->InitCheckWayPoint.size() < count ||
      level->MaxSpeedCurCar.size() < count) {
    const std::string warning = "The level's per-slot lists do not cover its " +
                                std::to_string(count) + " cars.";
    engine::LogWarning("{}", warning);
    if (!leaving_) {
      leaving_ = true;
      minigames::LevelLoadFailure::Leave(warning);
    }
    return false;
  }

  auto* line = AIWaypoints ? AIWaypoints->GetComponent<engine::WaypointList>() : nullptr;
  std::vector<engine::Ref<GameObject>> bots, humans;
  // The old player car was destroyed with the last race; clearing both keeps them empty if no
  // player car can be made this time.
  m_Player = nullptr;
  m_goCrown = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const LobbyEntrant& entrant = entrants[i];
    const engine::Transform* slot = StartPositions[i];
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(kVehiclesPath + entrant.vehicleName);
    // A car that can't be made leaves its slot empty. The index still moves on, so the other cars
    // keep the data of their own slots.
    if (!slot || !prefab) continue;
    GameObject* car = engine::Instantiate(*prefab, slot->position(), slot->rotation());
    car->SetName(entrant.name);
    auto* controller = car->GetComponent<CarController>();
    if (!controller) continue;
    // Keyed by lobby position, whereas the slots and the level's lists go by i; the two differ as
    // soon as the bots are placed first.
    Players[entrant.position] = controller;
    ALLPlayers.push_back(car);
    controller->_currentWaypoint = level->InitCheckWayPoint[i];
    // One behind the checkpoint the car heads for: a first checkpoint of 0 gives -1.
    controller->_lastWaypointCrossed = level->InitCheckWayPoint[i] - 1;
    controller->MaximumVelocity = static_cast<float>(level->MaxSpeedCurCar[i]);
    if (auto* ai = car->GetComponent<engine::VehicleAI>()) {
      ai->waypoints = line;
      ai->startingWaypoint = level->InitCurPointCount[i];
      // Should the player's template carry a VehicleAI too, it is left inactive.
      ai->Active = entrant.isBot;
    }
    if (entrant.isBot) {
      bots.push_back(car);
    } else {
      // Update tells the player's car from the rivals by this tag.
      car->SetTag("Player");
      humans.push_back(car);
      m_Player = car->transform();
      if (engine::Transform* crown = car->transform()->Find("Crown")) {
        m_goCrown = crown->gameObject();
        // Hidden until Update finds the player in first place.
        crown->gameObject()->SetActive(false);
      }
    }
  }

  _cameraControllersAvailable.clear();
  for (auto& controller : CameraControllers) {
    if (!controller) break;
    controller->Hide();
  }
  // One missing entry keeps all of these cameras out, and the available list stays empty. An empty
  // CameraControllers counts as complete, so with DynamicCameras set it ends in the error below.
  const bool complete =
      std::all_of(CameraControllers.begin(), CameraControllers.end(), [](const auto& c) { return bool(c); });
  if (complete) {
    for (auto& controller : CameraControllers) {
      // Single-player cameras are left out only with two or more players. InitTestMode adds at
      // most one, so its races keep them.
      if (humans.size() < 2 || !controller->singlePlayerCamera) {
        controller->SetTargets(bots, humans);
        _cameraControllersAvailable.push_back(controller);
      }
    }
    if (DynamicCameras) {
      if (!_cameraControllersAvailable.empty()) {
        ChangeActiveCameraController(0);
      } else {
        engine::LogError("No camera available found. Please ensure at least one camera is "
                         "configurated in RaceManager inspector.");
      }
    }
  }
  // The follow camera takes every new player car, not only the first one.
  if (FollowCameraCrl* camera = followCamera_) camera->SetTarget(m_Player);
  return true;
}

// The index counts the available cameras. The others are hidden in the same pass, and an index
// outside the list hides them all.
void RaceManager::ChangeActiveCameraController(int index) {
  for (size_t i = 0; i < _cameraControllersAvailable.size(); ++i) {
    engine::CameraController* controller = _cameraControllersAvailable[i];
    if (!controller) continue;
    if (static_cast<int>(i) == index) {
      controller->Show();
      controller->MoveToFirstHuman();
    } else {
      controller->Hide();
    }
  }
}

void RaceManager::OnCameraChange() {
  // An empty list would make the modulo below divide by zero. With three cameras the index goes 0,
  // 1, 2 and back to 0.
  if (CameraControllers.empty()) return;
  _currentCamera = (_currentCamera + 1) % static_cast<int>(CameraControllers.size());
  ChangeActiveCameraController(_currentCamera);
}

// Update does nothing until _isPlaying is set here, so the clock and the ranking stand still while
// the cars wait on the grid.
void RaceManager::StartGame() {
  _isPlaying = true;
  for (auto& controller : _cameraControllersAvailable) {
    if (controller) controller->OnGameStarted();
  }
  OnEnableControlForPlayers.Invoke();
  _currentGameTime = 0.f;
}

void RaceManager::EndGame() { OnDisableControlForPlayers.Invoke(); }

// Gives 0 on the grid and 1 at the finish: with a length of 200, a car 50 away is at 0.75. The
// distance is straight, so on a winding road the share can fall while the car drives on, and it is
// negative farther out than the grid. The guard also avoids dividing by zero before a race is
// built.
float RaceManager::GetRate() const {
  const engine::Transform* player = m_Player;
  if (!player || AllRoadLength <= 0.f) return 0.f;
  return 1.f - engine::Distance(player->position(), EndPos) / AllRoadLength;
}

BaseController* RaceManager::PlayerCar() const {
  const engine::Transform* player = m_Player;
  return player ? player->gameObject()->GetComponent<BaseController>() : nullptr;
}

// Leaves out references whose car is gone, so Update can use the pointers without a null check.
std::vector<BaseController*> RaceManager::UpdatePlayersList() {
  std::vector<BaseController*> cars;
  for (const auto& [position, car] : Players) {
    if (car) cars.push_back(car);
  }
  return cars;
}

void RaceManager::Update() {
  if (!_isPlaying) return;
  _currentGameTime += engine::Time::deltaTime();
  const std::vector<BaseController*> cars = OnUpdatePlayersList ? OnUpdatePlayersList() : UpdatePlayersList();
  std::vector<gameDirft::RankKey> keys;
  // keys and cars run in parallel: Order answers indices, and the same index picks the car for the
  // ranking.
  keys.reserve(cars.size());
  for (const BaseController* car : cars) {
    keys.push_back({car->FinalRank(), car->Score(), car->DistanceToNextWaypoint()});
  }
  const std::vector<int> order = gameDirft::RaceRanking::Order(keys);
  std::vector<BaseController*> ranking;
  for (int i : order) ranking.push_back(cars[static_cast<size_t>(i)]);

  for (size_t i = 0; i < ranking.size(); ++i) {
    BaseController* car = ranking[i];
    const int rank = static_cast<int>(i) + 1;
    const bool isPlayer = car->CompareTag("Player");
    // Each car is asked with the rank the next finisher would take. The counter moves up after
    // every finish, so two cars finishing in one frame are given different ranks, in ranking
    // order.
    if (car->HasJustFinished(_currentFinisherRank)) {
      // The ranking holds only cars, so the lobby position that keys finishTimes_ is looked up
      // through Players.
      for (const auto& [position, entry] : Players) {
        if (entry.get() == car) finishTimes_[position] = _currentGameTime;
      }
      OnDisableControlForPlayer.Invoke(car);
      _currentFinisherRank += 1;
      if (isPlayer) {
        // A rival's finish stops only that rival, but the player's stops every car and ends the
        // updates from the next frame on. The loop itself runs on, so a car further down the
        // ranking that finishes in this same frame still gets its time.
        OnDisableControlForPlayers.Invoke();
        _isPlaying = false;
        ShowFinalRanking(ranking);
        // A fixed 1, because GetRate measures to the checkpoint's centre and a car crossing beside
        // it would read slightly less.
        if (UIDirftRace* panel = panel_) panel->UpdateGameMessage(rank, 1.f);
      }
    } else if (isPlayer) {
      // Reached only while the player is still racing, so on the finish frame the crown keeps its
      // last state.
      if (GameObject* crown = m_goCrown) crown->SetActive(rank == 1);
      if (UIDirftRace* panel = panel_) panel->UpdateGameMessage(rank, GetRate());
    }
  }
}

// The ranking isn't used here, since the panel gets the rank from Update. The effect is hung on
// the car first, then the end screen follows.
void RaceManager::ShowFinalRanking(const std::vector<BaseController*>&) {
  LevelWin();
  OnShowEndGameScreen.Invoke("");
}

void RaceManager::LevelWin() {
  engine::Transform* player = m_Player;
  WorldManager* world = world_ ? world_.get() : WorldManager::m_Instance.get();
  if (!player || !world) return;
  if (GameObject* effect = world->GetFinishLineParticleObj()) {
    engine::Transform* t = effect->transform();
    // Local values are relative to the parent, so the effect is attached first and then placed at
    // the car's origin.
    t->SetParent(player, false);
    t->SetLocalScale(engine::Vector3(1.f));
    t->SetLocalPosition(engine::Vector3(0.f));
    t->SetLocalRotation(engine::Euler(0.f, 90.f, 0.f));
  }
}

void RaceManager::ShowEndGameScreen(const std::string&) {
  if (UIDirftRace* panel = panel_) panel->OnGameEnd(true);
}

void RaceManager::ReturnToMenu() { engine::LogWarning("{}", kTestModeWarning); }

void RaceManager::EnableControlForPlayers() {
  const int entrants = static_cast<int>(LocalLobby::Instance().entrants().size());
  for (int p = 0; p < entrants; ++p) {
    auto it = Players.find(p);
    // An entrant has no car if its slot or controller was missing. Bots get -1 instead of a player
    // number; the player gets its lobby position, 0.
    if (it == Players.end() || !it->second) continue;
    const LobbyEntrant* entrant = LocalLobby::Instance().Find(p);
    it->second->EnableControls(entrant && entrant->isBot ? -1 : p);
  }
}

// Serves the wait on the grid, EndGame and the player's finish; it goes by lobby position like
// EnableControlForPlayers, so both reach the same cars.
void RaceManager::DisableControlForPlayers() {
  const int entrants = static_cast<int>(LocalLobby::Instance().entrants().size());
  for (int p = 0; p < entrants; ++p) {
    auto it = Players.find(p);
    if (it != Players.end() && it->second) it->second->DisableControls();
  }
}

void RaceManager::DisableControlForPlayer(BaseController* car) {
  if (car) car->DisableControls();
}
