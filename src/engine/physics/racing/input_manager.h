#pragma once
// Hands each registered actor (a car) its controls every frame through the ActorInput
// operations, one input slot per player. One per scene. The platform layer, or a test, writes
// what each slot's controls are doing; a game derives from it to map controls its own way.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class ActorInput;

// What one slot's controls are doing this frame.
struct ActorInputState {
  bool main = false;
  bool alt = false;
  bool respawn = false;
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  Vector2 joystick{0.f};
  float horizontal = 0.f;
  float vertical = 0.f;
};

class InputManager : public Component {
 public:
  // The scene's input manager, or nullptr.
  static InputManager* instance();

  // The actor takes slot id (replacing whoever had it) and hears its controls from the next
  // frame. An actor that is a component or object drops out by itself when destroyed.
  void SetPlayer(int id, ActorInput* actor);
  void DisablePlayer(int id);
  ActorInput* player(int id) const;
  // Releases every slot's held controls; the actors stay registered.
  virtual void GameReset();

  // The slot's controls, for the platform layer (or a test) to write.
  ActorInputState& controls(int id);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 protected:
  // Once per frame for each registered actor, in slot order. By default: each button that went
  // down calls its Pressed, each that came up its Released, Main, Alt and Respawn call Down every
  // frame they are held; then MobileJoystickPosition, HorizontalPosition and VerticalPosition.
  virtual void HandInput(int id, ActorInput& actor, const ActorInputState& now,
                         const ActorInputState& before);

 private:
  struct Slot {
    int id = 0;
    ActorInput* actor = nullptr;
    Ref<Object> owner;  // the actor as an object, when it is one
    bool tracked = false;
    ActorInputState now;
    ActorInputState before;
  };
  Slot* Find(int id);
  const Slot* Find(int id) const;

  std::vector<Slot> slots_;  // by id
};

}  // namespace engine
