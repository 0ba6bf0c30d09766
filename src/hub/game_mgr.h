#pragma once
// The hub scene's keeper of the track cars: puts every owned car on the road at start-up and
// each bought car at once, passes upgrades on to the car concerned, holds the track paths and
// templates the cars need, and plays the gold effect at the start line after each paid lap.

#include <map>
#include <vector>

#include "economy/multicast_event.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "hub/bezier_path_class.h"

namespace Rovanta {

class CarCtrl;

class GameMgr : public engine::Component {
 public:
  // Paths 0 and 1 are the lap paths, 2 and 3 the refuel paths.
  static constexpr size_t kPathCount = 4;
  // Seconds between two cars placed at start-up.
  static constexpr float kPlaceInterval = 0.5f;
  // Where the gold effect appears, on the start line.
  static constexpr float kGoldFbxForward = 2.5f;
  // Gold effects kept under the start line for reuse: more than ever play at once in a normal
  // session (a 3 s burst per paid lap); past that the oldest starts over.
  static constexpr int kGoldFbxPoolSize = 6;
  // The coin sound of a paid lap, kept low: with many cars laps come often.
  static constexpr float kGoldSoundVolume = 0.45f;

  static inline engine::Ref<GameMgr> instance;

  std::vector<BezierPathClass> bezierPaths;
  engine::Prefab baseCarPrefab;
  engine::Prefab goldFbxPrefab;
  engine::Ref<engine::Transform> endTrm;  // the start line, parent of the gold effects
  engine::Prefab m_goArrow;               // tutorial arrow over a car
  std::map<int, engine::Ref<CarCtrl>> carCtrlDic;
  int bezierIndex = 0;  // cars created so far: the next car's first path choice
  // Development flag read by the roulette: it then spins without a rewarded video.
  static inline bool IsGameDebug = false;
  // The car driving as the super roadster, while one does.
  engine::Ref<CarCtrl> superRoadsterCar;

  void AddNewCar(int carID);
  void UpgradeProfitByID(int id);
  void UpgradeOilByID(int id);
  void UpgradeSpeedByID(int id);
  void UpgradeSpeedALL();
  // The gold effect at the start line: a pooled copy of goldFbxPrefab, restarted.
  void PlayGoldFbx();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence InitCarOnRoad();
  CarCtrl* CarOnRoad(int id) const;
  // The copies are made once, inactive, when the scene starts.
  void FillGoldFbxPool();

  std::vector<engine::Ref<engine::GameObject>> goldFbxPool_;
  size_t nextGoldFbx_ = 0;  // the copy taken when all are busy: the one that began longest ago

  EventToken addNewCarToken_ = 0;
  EventToken profitToken_ = 0;
  EventToken oilToken_ = 0;
  EventToken speedToken_ = 0;
};

}  // namespace Rovanta
