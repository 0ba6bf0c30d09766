/*
 * Drives the race through its states. Start and GameReset build car, road and rivals and leave the
 * race in ReadyGame; a tap then goes to the panel, StartRace switches to RunGame, and GameOver
 * ends the run and schedules the panel's report. While the race runs, Update steers the world's
 * bend and the shared speed and sends rank and progress to the panel. The car has to be built
 * before the rivals, since they are placed relative to it.
 */
#include "minigames/ballrace/game_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_bend.h"
#include "engine/time/time.h"
#include "minigames/ballrace/ai_controller.h"
#include "minigames/ballrace/camera_manager.h"
#include "minigames/ballrace/custom_method.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/prefab_manager.h"
#include "minigames/ballrace/race_rules.h"
#include "minigames/ballrace/race_sound.h"
#include "minigames/ballrace/road_item.h"
#include "minigames/ballrace/ui_game_ball_race.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "services/haptics.h"

namespace GameBallRace {

namespace {

using engine::Vector3;

// Where rivals start: across the road, and behind the player.
constexpr float kRivalStartX = 5.5f;
constexpr float kRivalStartMinD = -20.f;
constexpr float kRivalStartMaxD = -10.f;
// Where a rival is put back.
constexpr float kRivalBackX = 5.f;
constexpr float kRivalBackMinD = -20.f;
constexpr float kRivalBackMaxD = -15.f;
constexpr float kRivalHeight = 1.f;
constexpr int kRivals = 4;
// The camera's jolt when the player crashes.
constexpr float kCrashShakeTime = 0.4f;
constexpr float kCrashShake = 0.45f;
// The speed's pull towards its target, per second.
constexpr float kBoostRate = 30.f;
constexpr float kCruiseRate = 10.f;

}  // namespace

GameManager::GameManager(GameManagerDef def)
    : m_transPercent(def.percentMarker),
      RoadParent(def.roadParent),
      AIParent(def.aiParent),
      m_uiGameBallRace(def.panel),
      m_Wind(def.wind) {}

void GameManager::Awake() {
  m_Instance = this;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  // Stored here so that the level is in place when Start builds the road from it. Without a hub
  // the level already in the store stands.
  if (host.HasHub()) DataManager::SetPlayerLevel(host.Level());
  // Rivals pass through each other. Like gravity, the switch belongs to this scene and goes
  // back to its default when the next scene comes up.
  engine::Physics::IgnoreLayerCollision(kRivalLayer, kRivalLayer, true);
}

void GameManager::Start() {
  speed = static_cast<float>(SpeedNormal);
  InitPlayer();
  InitRoadAndAI();
  minigames::MiniGameHost::Get().BeginGame();
  if (m_uiGameBallRace) m_uiGameBallRace->Show(false);
}

void GameManager::OnDestroy() {
  // The bend belongs to the race: the scene after it draws straight.
  engine::WorldBend::SetHorizontalAmount(0.f);
  engine::WorldBend::SetOffset(0.f);
}

void GameManager::InitPlayer() {
  if (m_Player) {
    engine::GameObject* old = m_Player->gameObject();
    // Destruction waits for the end of the frame while the game runs, so the old car is detached
    // now to leave the hierarchy at once.
    old->transform()->SetParent(nullptr);
    engine::Destroy(old);
  }
  PrefabManager* prefabs = PrefabManager::m_Instance;
  m_Player = prefabs ? prefabs->GetPlayerController() : nullptr;
  // The crown stays hidden until GetPlayerRank finds the car in first place.
  if (m_Player && m_Player->m_goCrown) m_Player->m_goCrown->SetActive(false);
}

void GameManager::InitRoadAndAI() {
  if (m_transPercent) m_transPercent->SetPosition(Vector3(0.f));
  CustomMethod::DestroyChildren(RoadParent);
  CustomMethod::DestroyChildren(AIParent);
  WaitTime = 0.f;
  randomRoadDir = RandomRoadDir::foward;

  PrefabManager* prefabs = PrefabManager::m_Instance;
  const int count = GetCurrentCount();
  if (prefabs) prefabs->UseRoadOf(std::max(DataManager::PlayerLevel(), 1), count + 8);
  // Builds eight chunks more than the level counts, starting one chunk behind the origin. With a
  // count of 10 there are 18: chunk 0 at z = -60, chunk 1 at 0, the finish chunk 10 at 540, and
  // seven more beyond it for the car to coast on.
  for (int i = 0; prefabs && i < count + 8; ++i) {
    engine::GameObject* chunk = prefabs->GetRoadItem(i);
    if (!chunk) break;
    chunk->transform()->SetParent(RoadParent, false);
    chunk->transform()->SetPosition(
        Vector3(0.f, 0.f, chunkSize * static_cast<float>(i) - chunkSize));
    lastChunk = chunk;
    auto* road = chunk->GetComponent<RoadItem>();
    if (!road) continue;
    if (i == count && road->m_End) road->m_End->SetActive(true);
    // The stretch right after the finish is clear for the coast to a stop.
    if (i == count + 1) road->HideAllItem();
  }

  m_AIAll.clear();
  const int first = engine::Random::Range(0, 3);
  const float playerZ = m_Player ? m_Player->transform()->position().z : 0.f;
  // Rivals take consecutive indices from a random first one: a first of 1 asks for 1, 2, 3 and 4.
  // A missing car ends the loop, so m_AIAll can hold fewer than kRivals.
  for (int k = 0; prefabs && k < kRivals; ++k) {
    AIController* ai = prefabs->GetAIItem(first + k);
    if (!ai) break;
    ai->transform()->SetParent(AIParent, false);
    const float x = engine::Random::Range(-kRivalStartX, kRivalStartX);
    const float d = engine::Random::Range(kRivalStartMinD, kRivalStartMaxD);
    ai->transform()->SetPosition(Vector3(x, kRivalHeight, playerZ + d));
    m_AIAll.push_back(ai);
  }
  // The full distance for GetPercent: 10 chunks give 600.
  LevelLength = static_cast<float>(count) * chunkSize;
}

int GameManager::GetCurrentCount() const {
  // A level below 1 (a damaged store) would leave no road under the car: it races as level 1.
  return RaceRules::ChunkCount(std::max(DataManager::PlayerLevel(), 1));
}

std::vector<engine::GameObject*> GameManager::Chunks() const {
  std::vector<engine::GameObject*> out;
  if (!RoadParent) return out;
  for (engine::Transform* child : RoadParent->children()) {
    if (child->gameObject()->GetComponent<RoadItem>()) out.push_back(child->gameObject());
  }
  return out;
}

// Besides returning the rank, this shows or hides the player's crown, so calling it has a visible
// effect. Without a player it reports first place; empty rival references are left out of the
// comparison.
int GameManager::GetPlayerRank() {
  if (!m_Player) return 1;
  std::vector<float> rivals;
  for (const auto& ai : m_AIAll) {
    if (ai) rivals.push_back(ai->transform()->position().z);
  }
  const int rank = RaceRules::Rank(m_Player->transform()->position().z, rivals);
  if (m_Player->m_goCrown) m_Player->m_goCrown->SetActive(rank == 1);
  return rank;
}

float GameManager::GetPercent() const {
  // The length is 0 until InitRoadAndAI has run, and the check avoids dividing by it. At z = 300
  // on a road of 600 the result is 0.5.
  if (!m_Player || LevelLength <= 0.f) return 0.f;
  return std::abs(m_Player->transform()->position().z) / LevelLength;
}

void GameManager::Update() {
  const float dt = engine::Time::deltaTime();
  // Placed before the RunGame check so that the race still slows to a stop after its end.
  if (m_gameState == GameState::OverGame) speed = engine::Lerp(speed, 0.f, RaceRules::Pull(1.f, dt));
  engine::WorldBend::SetOffset(m_Player ? m_Player->transform()->position().z : 0.f);
  if (m_gameState != GameState::RunGame) return;

  // A reset leaves the direction at foward, which changes nothing below, so the bend holds still
  // until the first pick after about 3 seconds.
  if (WaitTime <= kBendPickTime) {
    WaitTime += dt;
  } else {
    WaitTime = 0.f;
    randomRoadDir = static_cast<RandomRoadDir>(engine::Random::Range(2, 4));
  }
  float bend = engine::WorldBend::horizontalAmount();
  // At 0.05 per second, 3 seconds in one direction shift the bend by 0.15; going from 0 to the
  // limit of 1 would take 20 seconds.
  if (randomRoadDir == RandomRoadDir::Right) bend -= kBendRate * dt;
  if (randomRoadDir == RandomRoadDir::Left) bend += kBendRate * dt;
  engine::WorldBend::SetHorizontalAmount(engine::Clamp(bend, -1.f, 1.f));

  const bool boosted = m_Player && m_Player->IsAddSpeed;
  const float target = static_cast<float>(boosted ? SpeedAdd : SpeedNormal);
  // The boost pulls at three times the cruising rate, so speed climbs towards 100 faster than it
  // falls back to 50.
  speed = engine::Lerp(speed, target, RaceRules::Pull(boosted ? kBoostRate : kCruiseRate, dt));

  if (m_uiGameBallRace) m_uiGameBallRace->UpdateGameMessage(GetPlayerRank(), GetPercent());
}

void GameManager::LateUpdate() {
  // A tap on the road (not on the panel) starts the countdown.
  if (m_gameState == GameState::ReadyGame && minigames::InputGate::Down() && m_uiGameBallRace) {
    m_uiGameBallRace->ButtonGameStart();
  }
}

void GameManager::LevelWin() {
  PrefabManager* prefabs = PrefabManager::m_Instance;
  if (!m_Player || !prefabs) return;
  engine::GameObject* effect = prefabs->GetFinishLineParticleObj();
  if (!effect) return;
  engine::Transform* t = effect->transform();
  // Parented to the car so that the confetti travels with it; the local scale, position and angles
  // are then set relative to the car.
  t->SetParent(m_Player->transform(), false);
  t->SetLocalScale(Vector3(1.f));
  t->SetLocalPosition(Vector3(0.f));
  t->SetLocalEulerAngles(Vector3(0.f, 90.f, 0.f));
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void GameManager::GameOver(bool IsSuccess) {
  // The first result stands: a crash while coasting after the finish neither replaces the win nor
  // schedules a second report.
  if (m_gameState == GameState::OverGame) return;
  m_gameState = GameState::OverGame;
  if (m_Player) {
    // Lifts every constraint, including the roll lock StartRace added, so the body can tumble.
    if (auto* body = m_Player->m_rigidbody.get())
      body->SetConstraints(engine::RigidbodyConstraints::None);
  }
  PlayRaceSound(IsSuccess ? RaceSound::Finish : RaceSound::Crash);
  if (IsSuccess) {
    Rovanta::Haptics::LightImpact();
  } else {
    Rovanta::Haptics::HeavyImpact();
    if (CameraManager* camera = CameraManager::instance)
      camera->Shake(kCrashShakeTime, kCrashShake);
  }
  // The finish, or the crash, is seen for a second before its page covers the road.
  winReport_ = DelayActoin(kEndDelay, [this, IsSuccess] {
    if (m_uiGameBallRace) m_uiGameBallRace->OnGameEnd(IsSuccess);
  });
}

// Destroys nothing: the same car is turned straight and moved to 15 to 20 units behind the player.
// With the player at z = 400 and d = -18 it lands at 382.
void GameManager::DestroyCar(AIController* car) {
  if (!car) return;
  const float playerZ = m_Player ? m_Player->transform()->position().z : 0.f;
  car->transform()->SetRotation(engine::QuaternionIdentity());
  const float x = engine::Random::Range(-kRivalBackX, kRivalBackX);
  const float d = engine::Random::Range(kRivalBackMinD, kRivalBackMaxD);
  car->transform()->SetPosition(Vector3(x, kRivalHeight, playerZ + d));
}

void GameManager::ShowWind(bool show) {
  if (!m_Wind) return;
  m_Wind->SetActive(show);
  if (auto* particles = m_Wind->GetComponent<engine::ParticleSystem>(); particles && show)
    particles->Play();
}

void GameManager::StartRace() {
  // Accepts the start from ReadyGame alone, so a late or repeated call cannot revive a race that
  // is running or over.
  if (m_gameState != GameState::ReadyGame) return;
  m_gameState = GameState::RunGame;
  ShowWind(true);
  if (m_Player) {
    if (auto* body = m_Player->m_rigidbody.get()) {
      // The roll lock is added to the constraints the body already has; assigning it alone would
      // drop them.
      body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotationZ);
    }
  }
}

void GameManager::GameReset() {
  // Cancelled before anything is rebuilt, or a report still waiting from the last race would reach
  // the panel during the new one.
  StopSequence(winReport_);
  winReport_ = {};
  ShowWind(false);
  // CameraManager also reacts to this state, dropping its old target and returning to the origin.
  m_gameState = GameState::ReadyGame;
  speed = static_cast<float>(SpeedNormal);
  InitPlayer();
  InitRoadAndAI();
  minigames::MiniGameHost::Get().BeginGame();
  if (m_uiGameBallRace) m_uiGameBallRace->Show(false);
}

}  // namespace GameBallRace
