#pragma once
// The wheel-scale race's manager: builds both lanes of obstacle floors, creates the player's
// car and the AI's, turns the player's vertical finger slide into wheel size, reports progress
// and the leader to the panel, and lets the first car at an end wall decide the race.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/ui_event.h"
#include "minigames/wheelscale/wheel_scale_rules.h"

namespace engine {
class GameObject;
class Text;
class Transform;
class WheelVehicle;
}  // namespace engine

namespace WheelScale {

class AICtrl;
class CarCtrl;

// The scene's parts the manager is made with.
struct WheelScaleGameMgrDef {
  engine::Ref<engine::Text> txtScaleParam;
  engine::Ref<engine::Transform> crownTrm;
  std::vector<engine::Prefab> floorPrefabs;
  engine::Prefab endFloorPrefab;
  std::vector<engine::Ref<engine::Transform>> floorParnetTrm;
  engine::Ref<engine::Transform> playerBornTrm;
  engine::Ref<engine::Transform> aiBornTrm;
  engine::Ref<engine::GameObject> winFbxPrefab;
  // World gravity of the race, set when the scene has become active (a scene starts with the
  // engine's default).
  engine::Vector3 gravity{0.f, -9.81f, 0.f};
};

class WheelScaleGameMgr : public engine::Component {
 public:
  static constexpr const char* kCarPathPrefix = "Prefabs/WheelScale/Car";
  static constexpr const char* kCarPathSuffix = "_s";
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kBallTag = "Ball";
  // The floor pieces' wheel-size signs, moved to the outer side of the first lane.
  static constexpr const char* kSignName = "Sign";
  static constexpr const char* kEndWallTag = "EndWall";
  static constexpr const char* kBodyPath = "Colliders/Body";
  // The player's model without player data, and the AI's draw without the car table.
  static constexpr int kDefaultPlayerModel = 14;
  static constexpr int kFallbackModels[13] = {14, 12, 1, 4, 25, 13, 8, 9, 7, 21, 24, 23, 5};
  static constexpr float kFloorScale = 10.f;
  static constexpr float kCrownScale = 10.f;
  static constexpr float kCrownHeight = 30.f;
  static constexpr float kCrownDelay = 2.f;
  static constexpr float kUiPollSeconds = 0.1f;

  explicit WheelScaleGameMgr(WheelScaleGameMgrDef def);

  static inline engine::Ref<WheelScaleGameMgr> instance;

  engine::Ref<engine::Text> txtScaleParam;
  engine::Ref<engine::WheelVehicle> m_Car;
  engine::Ref<engine::Transform> aiTrm;
  engine::Ref<engine::Transform> crownTrm;
  std::vector<engine::Prefab> floorPrefabs;
  engine::Prefab endFloorPrefab;
  std::vector<engine::Ref<engine::Transform>> floorParnetTrm;
  engine::Ref<engine::Transform> playerBornTrm;
  engine::Ref<engine::Transform> aiBornTrm;
  engine::Ref<engine::GameObject> winFbxPrefab;
  float endWallPosX = 0.f;
  float roadLength = 0.f;
  bool isPlayerFirst = false;
  engine::UiEvent<engine::GameObject*> DoFinishEvent;
  std::vector<engine::Ref<engine::GameObject>> doFinishList;
  bool isPointerDown = false;
  float maxSpeed = 0.f;
  float fullTorqueOverAllWheels = 0.f;
  float wheelRadius = 0.37f;
  bool isCarMovePause = false;
  float wheelMeshesScale = 1.f;
  float wheelScaleLimit = WheelScaleRules::kScaleLimit;
  float pcTouchParam = 0.01f;
  engine::Ref<engine::Transform> targetTrm;
  float crownTimer = 0.f;
  engine::Ref<engine::Transform> bodyTrm;
  float bodyPosY = 0.f;

  float ScaleParam() const { return wheelScaleParam; }
  void SetScaleParam(float value);
  bool IsGameOver() const { return isGameOver_; }
  bool IsFail() const { return isFail_; }
  bool IsStartMove() const { return isStartMove_; }
  void SetIsStartMove(bool start) { isStartMove_ = start; }

  void OnPointerDown();
  void OnPointerUp();
  void CarDoFinish(engine::GameObject* car);
  void OnScaleWheel();
  void CreatePlayerAndAI();
  void CheckCrownPos();

  // The cars, for the panel, the tests and the bots.
  CarCtrl* playerCar() const { return playerCar_; }
  AICtrl* aiCar() const { return aiCar_; }
  // Floors built so far in each lane, and the number the race has.
  int floorsBuilt() const { return floorsBuilt_; }
  int floorCount() const { return floorCount_; }
  bool lanesBuilt() const { return lanesBuilt_; }
  // The player's and the AI's progress of the last frame (0 … 1).
  float playerRate() const { return playerRate_; }
  float aiRate() const { return aiRate_; }
  // The model numbers the two cars were made from.
  int playerModel() const { return playerModel_; }
  int aiModel() const { return aiModel_; }
  // The model the AI draws: from the car table's rows when it is loaded, else from the
  // fallback list; a number without a car template falls back to the player's model.
  static int DrawAIModel(int playerModel);
  static std::string CarPath(int model);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence CreatFloor();
  void TouchScaleCtrl();
  void UpdateMoveRate(float dt);

  float wheelScaleParam = 0.f;
  engine::Vector3 gravity_;
  bool isGameOver_ = false;
  bool isFail_ = false;
  bool isStartMove_ = false;
  engine::Ref<CarCtrl> playerCar_;
  engine::Ref<AICtrl> aiCar_;
  int floorsBuilt_ = 0;
  int floorCount_ = 0;
  bool lanesBuilt_ = false;
  float playerRate_ = 0.f;
  float aiRate_ = 0.f;
  int playerModel_ = kDefaultPlayerModel;
  int aiModel_ = kDefaultPlayerModel;
};

}  // namespace WheelScale
