#include "minigames/common/input_gate.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "minigames/common/back_key.h"

namespace minigames {

InputGate& InputGate::Get() { return engine::Engine::Get().System<InputGate>(); }

// The input state is rebuilt before the gate looks at it each frame.
InputGate::InputGate() { engine::Engine::Get().System<engine::InputSystem>(); }

bool InputGate::OverPanel(engine::Vector2 position) const {
  // No event system means no canvas in the scene: nothing can be under the pointer.
  const auto* events = engine::Engine::Get().FindSystem<engine::EventSystem>();
  if (!events) return false;
  engine::GameObject* hit = events->RaycastTop(position);
  return hit && !hit->GetComponentInParent<PlayField>();
}

void InputGate::BeginFrame() {
  const engine::InputSystem& input = engine::Engine::Get().System<engine::InputSystem>();
  for (Tracked& t : touches_) t.seen = false;
  const double now = engine::Time::unscaledTime();
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch touch = input.touch(i);
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Tracked& t) { return t.fingerId == touch.fingerId; });
    if (touch.phase == engine::TouchPhase::Began) {
      // A finger id is reused only after its touch is over: this is a new touch.
      if (it != touches_.end()) touches_.erase(it);
      Tracked fresh;
      fresh.fingerId = touch.fingerId;
      fresh.beganFrame = engine::Time::frameCount();
      fresh.dropped = now - pageClosedAt_ < kAfterPageSeconds;
      fresh.game = !fresh.dropped && !OverPanel(touch.position);
      touches_.push_back(fresh);
      it = touches_.end() - 1;
    } else if (it == touches_.end()) {
      Tracked unseen;  // never seen to begin: not the game's
      unseen.fingerId = touch.fingerId;
      touches_.push_back(unseen);
      it = touches_.end() - 1;
    }
    it->touch = touch;
    it->seen = true;
    if (i == 0) lastPosition_ = touch.position;
  }
  std::erase_if(touches_, [](const Tracked& t) { return !t.seen; });
  // The back key goes to the page on top or the running game before any Update sees it.
  if (input.keyDown(engine::KeyCode::Escape)) BackKey::Handle();
}

const InputGate::Tracked* InputGate::FirstTracked() const {
  const engine::InputSystem& input = engine::Engine::Get().System<engine::InputSystem>();
  if (input.touchCount() == 0) return nullptr;
  const int first = input.touch(0).fingerId;
  for (const Tracked& t : touches_) {
    if (t.fingerId == first) return &t;
  }
  return nullptr;
}

namespace {
bool Over(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}
}  // namespace

bool InputGate::Down() {
  for (const Tracked& t : Get().touches_) {
    if (t.game && t.touch.phase == engine::TouchPhase::Began) return true;
  }
  return false;
}

bool InputGate::Held() {
  for (const Tracked& t : Get().touches_) {
    if (t.game && !Over(t.touch.phase)) return true;
  }
  return false;
}

bool InputGate::Up() {
  for (const Tracked& t : Get().touches_) {
    if (t.game && Over(t.touch.phase)) return true;
  }
  return false;
}

int InputGate::TouchCount() { return engine::Engine::Get().System<engine::InputSystem>().touchCount(); }

bool InputGate::FirstTouch(engine::Touch& out) {
  const Tracked* first = Get().FirstTracked();
  if (!first || !first->game) return false;
  out = first->touch;
  return true;
}

engine::Vector2 InputGate::Position() {
  InputGate& gate = Get();
  const Tracked* first = gate.FirstTracked();
  return first ? first->touch.position : gate.lastPosition_;
}

bool InputGate::PressDropped() {
  InputGate& gate = Get();
  const engine::InputSystem& input = engine::Engine::Get().System<engine::InputSystem>();
  if (input.touchCount() == 0) return false;  // not a click of the player's
  const Tracked* first = gate.FirstTracked();
  // A press and release within one frame can click before the gate has looked at this frame.
  if (input.touch(0).phase == engine::TouchPhase::Began &&
      (!first || first->beganFrame != engine::Time::frameCount())) {
    return engine::Time::unscaledTime() - gate.pageClosedAt_ < kAfterPageSeconds;
  }
  return first && first->dropped;
}

void InputGate::NewPhase() {
  for (Tracked& t : Get().touches_) t.game = false;
}

void InputGate::PageClosed() {
  InputGate& gate = Get();
  for (Tracked& t : gate.touches_) t.game = false;
  gate.pageClosedAt_ = engine::Time::unscaledTime();
}

}  // namespace minigames
