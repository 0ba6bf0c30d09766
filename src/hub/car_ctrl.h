#pragma once
// A car lapping the hub's track by itself: its lap income, oil and speed from the tables at its
// upgrade levels, its pay at each start-line pass, its refuel stops and its choice of path.

#include <string>

#include "economy/car.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "hub/bezier_path_class.h"

namespace Rovanta {

class BezierSplineCtrl;

class CarCtrl : public engine::Component {
 public:
  static constexpr const char* kSuperRoadsterModel = "Prefabs/Cars/Car07";
  // Lap income of the super roadster, in multiples of the car's own.
  static constexpr const char* kSuperRoadsterProfitFactor = "10";

  engine::Ref<BezierSplineCtrl> bezierSplineCtrl;  // found on the car's object when empty
  car curCarClass;
  float unitConsumeOil = 1;  // oil units per distance unit
  float carIdleTime = 6;     // seconds of a refuel stop
  std::string carRoundProfit = "0";
  float carSpeed = 0;
  int carOilMass = 0;  // may drop below zero: it only sends the car to refuel
  bool isIdleCountTime = false;
  float idleTimeCount = 0;  // -1 once a refuel stop has ended
  int moveRound = 0;        // start-line passes, the one at creation included
  engine::Ref<engine::GameObject> carModelObj;
  int rndIndex = 0;  // lowest bit picks the path of a pair
  float costOil = 0;  // oil the current path burns
  BezierPathClass bezierPathClass;
  engine::Ref<engine::GameObject> m_goArrow;

  // Set-up by the garage manager: the car of `carID`, starting on the path `initIndex` picks.
  // False (and nothing set up) when the car table has no such car.
  bool Init(int carID, int initIndex);

  // Recompute from the car's current upgrade levels: lap income, one refuel's worth of oil
  // added to the tank, speed.
  void GetCarRoundProfit();
  void GetCarOil();
  void GetCarSpeed();
  // Sets the table speed; the follower drives twice as fast while the double-speed boost runs.
  void CarSpeed(float v);
  float IdleTimeCount() const { return idleTimeCount; }
  const car& CurUseCarClass() const { return curCarClass; }

  void ChangePath();
  void ChangeCarModel();
  // Called by the follower.
  void ArrivedIdlePosition();
  void ArrivedStartPosition();
  // Ends a refuel stop at once.
  void RestartMove();

  // The super roadster: the model at kSuperRoadsterModel and ten times the lap income, until
  // EndSuperRoadster gives the car back its own model and income.
  void StartSuperRoadster();
  void ChangeSuperRoadsterModel();
  void EndSuperRoadster();
  bool isSuperRoadster() const { return isSuperRoadster_; }

  void Awake() override;
  void Update() override;

 private:
  // The car's upgrade level of one kind; 0 without player data.
  int ProfitLevel() const;
  int OilLevel() const;
  int SpeedLevel() const;
  void ReplaceModel(const std::string& path, const engine::Vector3& localPosition);
  BezierSplineCtrl* Follower();

  bool isSuperRoadster_ = false;
};

}  // namespace Rovanta
