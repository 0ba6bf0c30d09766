#pragma once
// Sets up each drift race and referees it: builds the level's road, lists the entrants (the
// player's car and the level's rivals), makes their cars on the level's start slots with their
// per-slot tuning, switches controls off and on, ranks the cars every frame, shows the player's
// rank and progress, and ends the race when the player's car has passed every checkpoint.
// Finishing always wins; only falling off the road loses.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"

namespace engine {
class CameraController;
class GameObject;
class Transform;
}  // namespace engine

class BaseController;
class FollowCameraCrl;
class UIDirftRace;
class WorldManager;

// A handler bound to one of the referee's events; raising an unbound event does nothing.
template <typename... Args>
class RaceEvent {
 public:
  void Bind(std::function<void(Args...)> handler) { handler_ = std::move(handler); }
  void Invoke(Args... args) const {
    if (handler_) handler_(args...);
  }

 private:
  std::function<void(Args...)> handler_;
};

// The parts of the scene the referee works on, handed over at its creation.
struct RaceManagerDef {
  std::vector<std::string> allCars;    // player car templates ("vehicles/" + name), model order
  std::vector<std::string> allAICars;  // rival car templates
  engine::Ref<WorldManager> world;
  engine::Ref<UIDirftRace> panel;
  engine::Ref<FollowCameraCrl> followCamera;
  std::vector<engine::Ref<engine::CameraController>> cameraControllers;
  bool dynamicCameras = false;
  bool noCollisions = false;
};

class RaceManager : public engine::Component {
 public:
  static constexpr const char* kVehiclesPath = "vehicles/";
  static constexpr const char* kTestModeWarning = "In Test Mode, you can't quit current scene.";

  static inline engine::Ref<RaceManager> m_Instance;

  explicit RaceManager(RaceManagerDef def);

  std::vector<engine::Ref<engine::Transform>> StartPositions;
  bool BotsFirstInStartingLine = true;
  bool DynamicCameras = false;
  std::vector<engine::Ref<engine::CameraController>> CameraControllers;
  bool NoCollisions = false;
  std::vector<engine::Ref<engine::GameObject>> Checkpoints;
  engine::Ref<engine::GameObject> AIWaypoints;
  std::vector<std::string> AllCars;
  std::vector<std::string> ALLAICars;
  std::string TestHumanPlayers;
  std::vector<std::string> TestBotPlayers;
  std::map<int, engine::Ref<BaseController>> Players;
  std::vector<engine::Ref<engine::GameObject>> ALLPlayers;
  float _currentGameTime = 0.f;
  int _currentCamera = 0;
  std::vector<engine::Ref<engine::CameraController>> _cameraControllersAvailable;
  bool _isPlaying = false;
  bool _testMode = false;
  int _currentFinisherRank = 1;
  RaceEvent<> OnDisableControlForPlayers;
  RaceEvent<BaseController*> OnDisableControlForPlayer;
  RaceEvent<> OnEnableControlForPlayers;
  RaceEvent<const std::string&> OnShowEndGameScreen;
  std::function<std::vector<BaseController*>()> OnUpdatePlayersList;
  float AllRoadLength = 0.f;
  engine::Ref<engine::Transform> m_Player;
  engine::Ref<engine::GameObject> m_goCrown;
  engine::Vector3 EndPos{0.f};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The whole set-up of a race; false when the level cannot be raced (the game then leaves for
  // the hub with a notice).
  bool InitGame();
  void StartGame();
  void EndGame();
  // 1 - straight-line distance from the player's car to the last checkpoint over that distance
  // at the start.
  float GetRate() const;
  void LevelWin();

  virtual void InitTestMode();
  virtual bool ManagerStart();
  virtual void UpdateNoPlayersCollisions();
  virtual bool InitPlayers();
  virtual void ChangeActiveCameraController(int index);
  virtual std::vector<BaseController*> UpdatePlayersList();
  virtual void ShowFinalRanking(const std::vector<BaseController*>& ranking);
  virtual void ShowEndGameScreen(const std::string& message);
  virtual void ReturnToMenu();
  virtual void EnableControlForPlayers();
  virtual void DisableControlForPlayers();
  virtual void DisableControlForPlayer(BaseController* car);
  virtual void OnCameraChange();

  // The player's car, or nullptr.
  BaseController* PlayerCar() const;
  // Seconds of scaled time since the start at which each car finished, by entrant position
  // (for the fairness bots and the logs); absent for a car still racing.
  const std::map<int, float>& finishTimes() const { return finishTimes_; }

 private:
  engine::Ref<WorldManager> world_;
  engine::Ref<UIDirftRace> panel_;
  engine::Ref<FollowCameraCrl> followCamera_;
  std::map<int, float> finishTimes_;
  bool leaving_ = false;
};
