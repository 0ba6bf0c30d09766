/*
 * Turns queued pointer, finger and key events into one snapshot of input per frame. The Push*
 * calls only append to the queue; BeginFrame polls the sources, clears last frame's edges, ages
 * the tracked touches, applies the queue in order and then copies the tracked touches into the
 * list that readers see. Held flags and live touches carry over between frames, while down, up and
 * transition records last for one. Until touch support is set, presses of button 0 also drive a
 * touch under a reserved source id.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_source.h"

namespace engine {

InputSystem& InputSystem::Get() { return Engine::Get().System<InputSystem>(); }

// ---------------------------------------------------------------------------------------------
// Events

void InputSystem::PushPointerDown(int button, Vector2 position) {
  queue_.push_back({EventType::PointerDown, button, 0, position});
}
void InputSystem::PushPointerMove(Vector2 position) {
  queue_.push_back({EventType::PointerMove, 0, 0, position});
}
void InputSystem::PushPointerUp(int button, Vector2 position) {
  queue_.push_back({EventType::PointerUp, button, 0, position});
}
void InputSystem::PushFingerDown(int64_t finger, Vector2 position) {
  queue_.push_back({EventType::FingerDown, 0, finger, position});
}
void InputSystem::PushFingerMove(int64_t finger, Vector2 position) {
  queue_.push_back({EventType::FingerMove, 0, finger, position});
}
void InputSystem::PushFingerUp(int64_t finger, Vector2 position) {
  queue_.push_back({EventType::FingerUp, 0, finger, position});
}
void InputSystem::PushFingerCancel(int64_t finger) {
  queue_.push_back({EventType::FingerCancel, 0, finger, Vector2(0.f)});
}
void InputSystem::PushKeyDown(KeyCode key) {
  queue_.push_back({EventType::KeyDown, 0, 0, Vector2(0.f), key});
}
void InputSystem::PushKeyUp(KeyCode key) {
  queue_.push_back({EventType::KeyUp, 0, 0, Vector2(0.f), key});
}

// Reads the state already applied and queues matching releases, so the held flags change only once
// the queue is applied.
void InputSystem::PushReleaseAll() {
  for (int b = 0; b < kMouseButtons; ++b) {
    if (held_[b]) PushPointerUp(b, mousePosition_);
  }
  for (const auto& t : tracked_) {
    if (t.source != kMouseFinger && t.pending == Pending::None &&
        t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) {
      PushFingerCancel(t.source);
    }
  }
  for (size_t k = 0; k < kKeys; ++k) {
    if (keyHeld_[k]) PushKeyUp(static_cast<KeyCode>(k));
  }
}

void InputSystem::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    LogWarning("input: screen size {}x{} refused, keeping {}x{}", width, height, screenWidth_,
               screenHeight_);
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

// Takes effect at once, so pointer events already waiting in the queue are applied under the new
// setting.
void InputSystem::SetTouchSupported(bool supported) { touchSupported_ = supported; }

void InputSystem::AddSource(std::weak_ptr<InputSource> source) {
  sources_.push_back(std::move(source));
}

// ---------------------------------------------------------------------------------------------
// State

bool InputSystem::mouseButton(int button) const { return ValidButton(button) && held_[button]; }
bool InputSystem::mouseButtonDown(int button) const { return ValidButton(button) && down_[button]; }
bool InputSystem::mouseButtonUp(int button) const { return ValidButton(button) && up_[button]; }

Touch InputSystem::touch(int index) const {
  if (index < 0 || index >= touchCount()) {
    LogError("input: touch {} asked for, but {} touch(es) are on the screen", index, touchCount());
    return Touch{};
  }
  return touches_[index];
}

// An out-of-range value, a negative one included, turns into an index of at least kKeys and reads
// as not pressed.
bool InputSystem::key(KeyCode key) const {
  return KeyIndex(key) < kKeys && keyHeld_[KeyIndex(key)];
}
bool InputSystem::keyDown(KeyCode key) const {
  return KeyIndex(key) < kKeys && keyDown_[KeyIndex(key)];
}
bool InputSystem::keyUp(KeyCode key) const {
  return KeyIndex(key) < kKeys && keyUp_[KeyIndex(key)];
}

// ---------------------------------------------------------------------------------------------
// The frame

void InputSystem::BeginFrame() {
  // Sources push into the queue; a source that is gone is dropped.
  for (size_t i = 0; i < sources_.size();) {
    // The lock keeps the source alive during its Poll. Polling comes before the queue is applied,
    // so what a source pushes here counts in this frame.
    if (auto source = sources_[i].lock()) {
      source->Poll(*this);
      ++i;
    } else {
      sources_.erase(sources_.begin() + static_cast<long>(i));
    }
  }

  // What happened last frame is over.
  down_.fill(false);
  up_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  transitions_.clear();
  // Finished touches go before pending ends become phases below; the other way round, a touch that
  // began and ended in one frame would be erased before the game saw its end.
  std::erase_if(tracked_, [](const TrackedTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : tracked_) {
    t.beganThisFrame = false;
    // Movement is measured from here, so several moves in one frame add up: x going from 100 to
    // 110 to 130 gives a delta of 30, not 20.
    t.framePosition = t.touch.position;
    t.touch.deltaPosition = Vector2(0.f);
    switch (t.pending) {
      case Pending::End:
        t.touch.phase = TouchPhase::Ended;
        break;
      case Pending::Cancel:
        t.touch.phase = TouchPhase::Canceled;
        break;
      case Pending::None:
        t.touch.phase = TouchPhase::Stationary;
        break;
    }
    t.pending = Pending::None;
  }

  // Events pushed while applying (none today) would wait for the next frame.
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& e : events) Apply(e);

  touches_.clear();
  for (const auto& t : tracked_) touches_.push_back(t.touch);
}

void InputSystem::Apply(const Event& e) {
  switch (e.type) {
    case EventType::PointerDown:
      mousePosition_ = e.position;
      // A second down without an up between is ignored, though its position is still taken. A
      // press and release in one frame leave held_ false with both down_ and up_ true.
      if (!ValidButton(e.button) || held_[e.button]) return;
      held_[e.button] = down_[e.button] = true;
      transitions_.push_back({e.button, true, e.position});
      if (e.button == 0 && !touchSupported_) TouchDown(kMouseFinger, e.position);
      return;
    case EventType::PointerMove:
      mousePosition_ = e.position;
      if (held_[0] && !touchSupported_) TouchMove(kMouseFinger, e.position);
      return;
    case EventType::PointerUp:
      mousePosition_ = e.position;
      if (!ValidButton(e.button) || !held_[e.button]) return;
      held_[e.button] = false;
      up_[e.button] = true;
      transitions_.push_back({e.button, false, e.position});
      if (e.button == 0) TouchEnd(kMouseFinger, e.position, false);
      return;
    case EventType::FingerDown:
      if (!touchSupported_) {
        // A real touch screen: the mouse stops standing in for touch 0.
        touchSupported_ = true;
        TouchEnd(kMouseFinger, mousePosition_, true);
      }
      TouchDown(e.finger, e.position);
      return;
    case EventType::FingerMove:
      TouchMove(e.finger, e.position);
      return;
    case EventType::FingerUp:
      TouchEnd(e.finger, e.position, false);
      return;
    case EventType::FingerCancel:
      // The event carries no position, so the touch ends where it was last seen.
      if (TrackedTouch* t = FindLive(e.finger)) TouchEnd(e.finger, t->touch.position, true);
      return;
    case EventType::KeyDown: {
      size_t k = KeyIndex(e.key);
      if (k >= kKeys || keyHeld_[k]) return;
      keyHeld_[k] = keyDown_[k] = true;
      return;
    }
    case EventType::KeyUp: {
      size_t k = KeyIndex(e.key);
      if (k >= kKeys || !keyHeld_[k]) return;
      keyHeld_[k] = false;
      keyUp_[k] = true;
      return;
    }
  }
}

// A touch that has ended or has an end pending is not live, so the same source can press again in
// that frame and start a separate touch. The pointer leads into tracked_ and must not be kept once
// that vector changes.
InputSystem::TrackedTouch* InputSystem::FindLive(int64_t source) {
  for (auto& t : tracked_) {
    if (t.source == source && t.pending == Pending::None && t.touch.phase != TouchPhase::Ended &&
        t.touch.phase != TouchPhase::Canceled) {
      return &t;
    }
  }
  return nullptr;
}

void InputSystem::TouchDown(int64_t source, Vector2 position) {
  if (FindLive(source)) {
    TouchMove(source, position);  // a repeated down is a move
    return;
  }
  int id = 0;
  // Touches that ended this frame are still in tracked_, so their ids are not free yet. With 0 and
  // 2 taken, the new touch gets 1.
  while (std::any_of(tracked_.begin(), tracked_.end(),
                     [&](const TrackedTouch& t) { return t.touch.fingerId == id; })) {
    ++id;
  }
  TrackedTouch t;
  t.source = source;
  t.touch.fingerId = id;
  t.touch.position = position;
  t.touch.phase = TouchPhase::Began;
  t.framePosition = position;
  t.beganThisFrame = true;
  tracked_.push_back(t);
}

void InputSystem::TouchMove(int64_t source, Vector2 position) {
  TrackedTouch* t = FindLive(source);
  if (!t) return;
  t->touch.position = position;
  if (t->beganThisFrame) {
    t->framePosition = position;  // the frame it began keeps phase Began and a zero delta
    return;
  }
  t->touch.deltaPosition = position - t->framePosition;
  // Moving away and back to the starting point within a frame counts as Stationary.
  t->touch.phase =
      t->touch.deltaPosition == Vector2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
}

void InputSystem::TouchEnd(int64_t source, Vector2 position, bool canceled) {
  TrackedTouch* t = FindLive(source);
  if (!t) return;
  t->touch.position = position;
  if (t->beganThisFrame) {
    // The game must see the Began: the end shows next frame.
    t->pending = canceled ? Pending::Cancel : Pending::End;
  } else {
    t->touch.deltaPosition = position - t->framePosition;
    t->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

}  // namespace engine
