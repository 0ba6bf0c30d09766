/*
 * Turns the held state of each player's controls into calls on the actor registered under the same
 * id. Whoever reads the devices writes into controls(id); Update compares that state with the
 * previous frame's and HandInput makes the calls. Slots outlive their actors, so controls can be
 * set before an actor is registered or after it is dropped.
 */
#include "engine/physics/racing/input_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/racing/actor_input.h"

namespace engine {
namespace {
Ref<InputManager> current;
}  // namespace

InputManager* InputManager::instance() { return current; }

void InputManager::Awake() {
  if (current && current.get() != this) {
    LogWarning("a second InputManager on '{}' takes over from the one on '{}'",
               gameObject()->name(), current->gameObject()->name());
  }
  current = this;
}

void InputManager::OnDestroy() {
  // A second manager may have taken over by now, and its registration must stay.
  if (current.get() == this) current.reset();
}

InputManager::Slot* InputManager::Find(int id) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
  return it == slots_.end() ? nullptr : &*it;
}

const InputManager::Slot* InputManager::Find(int id) const {
  return const_cast<InputManager*>(this)->Find(id);
}

ActorInputState& InputManager::controls(int id) {
  if (Slot* slot = Find(id)) return slot->now;
  Slot slot;
  slot.id = id;
  // Inserting at the lower bound keeps the slots sorted by id. An insertion may move the others,
  // so a reference returned earlier should not be kept across a call with a new id.
  auto at = std::lower_bound(slots_.begin(), slots_.end(), id,
                             [](const Slot& s, int key) { return s.id < key; });
  return slots_.insert(at, slot)->now;
}

void InputManager::SetPlayer(int id, ActorInput* actor) {
  controls(id);
  Slot* slot = Find(id);
  slot->actor = actor;
  // If the actor is also an engine Object, owner notices its destruction and player() then returns
  // null. For other actors tracked stays false, and the caller must call DisablePlayer before the
  // actor goes away.
  auto* object = dynamic_cast<Object*>(actor);
  slot->owner = object;
  slot->tracked = object != nullptr;
  // Whatever is held already counts as held, so nothing is "pressed" on the first frame.
  slot->before = slot->now;
}

void InputManager::DisablePlayer(int id) {
  if (Slot* slot = Find(id)) {
    slot->actor = nullptr;
    slot->owner.reset();
    slot->tracked = false;
  }
}

ActorInput* InputManager::player(int id) const {
  const Slot* slot = Find(id);
  if (!slot || !slot->actor || (slot->tracked && !slot->owner)) return nullptr;
  return slot->actor;
}

void InputManager::GameReset() {
  // Clearing both states together means that a button held at the reset causes no Released call.
  for (Slot& slot : slots_) slot.now = slot.before = ActorInputState();
}

void InputManager::Update() {
  // By index and id: a hook may register or drop actors.
  for (size_t i = 0; i < slots_.size(); ++i) {
    const int id = slots_[i].id;
    ActorInput* actor = player(id);
    if (actor) {
      // Copies, because a hook may add a slot and move the ones in the vector while HandInput
      // still reads them.
      const ActorInputState now = slots_[i].now;
      const ActorInputState before = slots_[i].before;
      HandInput(id, *actor, now, before);
    }
    // Looked up again by id, as the index may no longer fit after the hooks. It also runs without
    // an actor, so the previous state stays current.
    if (Slot* slot = Find(id)) slot->before = slot->now;
  }
}

void InputManager::HandInput(int id, ActorInput& actor, const ActorInputState& now,
                             const ActorInputState& before) {
  struct Button {
    bool ActorInputState::*held;
    void (ActorInput::*pressed)();
    void (ActorInput::*down)();
    void (ActorInput::*released)();
  };
  static constexpr Button kButtons[] = {
      {&ActorInputState::main, &ActorInput::MainActionPressed, &ActorInput::MainActionDown,
       &ActorInput::MainActionReleased},
      {&ActorInputState::alt, &ActorInput::AltActionPressed, &ActorInput::AltActionDown,
       &ActorInput::AltActionReleased},
      {&ActorInputState::respawn, &ActorInput::RespawnActionPressed,
       &ActorInput::RespawnActionDown, &ActorInput::RespawnActionReleased},
      {&ActorInputState::left, &ActorInput::LeftPressed, nullptr, &ActorInput::LeftReleased},
      {&ActorInputState::right, &ActorInput::RightPressed, nullptr, &ActorInput::RightReleased},
      {&ActorInputState::up, &ActorInput::UpPressed, nullptr, &ActorInput::UpReleased},
      {&ActorInputState::down, &ActorInput::DownPressed, nullptr, &ActorInput::DownReleased},
  };
  // A main button held for two frames and then let go gives Pressed and Down, then Down, then
  // Released. The direction buttons have no Down hook, hence the null check.
  for (const Button& b : kButtons) {
    const bool held = now.*b.held, was = before.*b.held;
    if (held && !was) (actor.*b.pressed)();
    if (held && b.down) (actor.*b.down)();
    if (!held && was) (actor.*b.released)();
  }
  actor.MobileJoystickPosition(now.joystick);
  actor.HorizontalPosition(now.horizontal);
  actor.VerticalPosition(now.vertical);
}

}  // namespace engine
