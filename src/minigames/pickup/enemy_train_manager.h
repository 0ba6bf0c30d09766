#pragma once
// A railway crossing's train spawner: every spawnCarRate seconds (on the dot) a train leaves
// startPoint, facing endPoint, and runs along the spawner's own x axis.

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace PickMeUp {

class EnemyTrainManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> startPoint;
  engine::Ref<engine::Transform> endPoint;
  float spawnCarRate = 2.f;
  float spawnCarSpeed = 15.f;
  float minTimeToAllowNewAd = 15.f;
  float timeLastAdFinished = 0.f;
  engine::Ref<engine::GameObject> startMesh;
  engine::Ref<engine::GameObject> endMesh;

  engine::GameObject* SpawnCar();

  void Start() override;
  void Update() override;
};

}  // namespace PickMeUp
