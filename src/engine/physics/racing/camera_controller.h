#pragma once
// A camera rig for races: shown or hidden, handed the bot cars and the human cars, told when the
// race starts. This one follows the first human car still there (a bot when there is none) from
// behind and above; games derive from it for other rigs.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class CameraController : public Component {
 public:
  // A rig meant for one player: a race with several human cars leaves it out.
  bool singlePlayerCamera = false;
  Vector3 offset{0.f, 4.f, -8.f};  // from the car, in the car's axes
  float followSharpness = 5.f;     // how fast it catches up, per second; 0 snaps

  // Show and Hide switch the rig's object on and off.
  virtual void Show();
  virtual void Hide();
  bool isShown() const;
  // Missing or destroyed cars in the lists are skipped.
  virtual void SetTargets(std::vector<Ref<GameObject>> bots, std::vector<Ref<GameObject>> humans);
  virtual void OnGameStarted() { gameStarted_ = true; }
  bool gameStarted() const { return gameStarted_; }
  // Jumps straight to its place behind the first human car.
  virtual void MoveToFirstHuman();
  // The car it follows now, or nullptr.
  GameObject* target() const;

  void LateUpdate() override;

 protected:
  std::vector<Ref<GameObject>> bots_;
  std::vector<Ref<GameObject>> humans_;

 private:
  void Follow(float blend);
  bool gameStarted_ = false;
};

}  // namespace engine
