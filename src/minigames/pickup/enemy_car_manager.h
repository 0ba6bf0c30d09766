#pragma once
// A traffic spawner of a crossing road: every spawnCarRate seconds it sends a car from
// startPoint along splinePath, facing endPoint, unless the run is over or it was stopped.

#include "engine/core/component.h"

namespace engine {
class FollowPath;
class GameObject;
class Transform;
}  // namespace engine

namespace PickMeUp {

class EnemyCarManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> startPoint;
  engine::Ref<engine::Transform> endPoint;
  engine::Ref<engine::FollowPath> splinePath;
  float spawnCarRate = 2.f;
  float spawnCarSpeed = 15.f;
  float minTimeToAllowNewAd = 15.f;  // the gap in use; spawnCarRate replaces it at the start
  float timeLastAdFinished = 0.f;
  bool stopSpawn = false;
  engine::Ref<engine::GameObject> startMesh;
  engine::Ref<engine::GameObject> endMesh;

  engine::GameObject* SpawnCar();
  void StopSpawnCar(bool stop) { stopSpawn = stop; }

  void Start() override;
  void Update() override;
};

}  // namespace PickMeUp
