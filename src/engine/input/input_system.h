#pragma once
// The engine's input state: pointer buttons, touches, keys and the screen size, rebuilt at the
// start of every frame from the events queued since the last one. Platform code and scripts
// push events; game code reads the state through the Input and Screen facades.
//
// Positions are screen pixels with the origin at the bottom-left (the platform layer flips a
// window's top-down y). Where no touch screen has reported a finger, mouse button 0 stands in
// for touch 0: one touch while the button is held, with phases derived frame by frame.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace engine {

class InputSource;

class InputSystem : public EngineSystem {
 public:
  static constexpr int kMouseButtons = 3;  // left (the primary pointer), right, middle
  // Headless runs see a screen the size of the reference canvas.
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;

  // A press or release of a mouse button within the frame, in the order they happened.
  struct ButtonTransition {
    int button = 0;
    bool down = false;
    Vector2 position{0.f};
  };

  // The current engine's input system.
  static InputSystem& Get();

  // ---- Events: queued now, applied in order at the start of the next frame.
  void PushPointerDown(int button, Vector2 position);
  void PushPointerMove(Vector2 position);
  void PushPointerUp(int button, Vector2 position);
  // `finger` is the platform's id of the finger, any 64-bit value.
  void PushFingerDown(int64_t finger, Vector2 position);
  void PushFingerMove(int64_t finger, Vector2 position);
  void PushFingerUp(int64_t finger, Vector2 position);
  void PushFingerCancel(int64_t finger);
  void PushKeyDown(KeyCode key);
  void PushKeyUp(KeyCode key);
  // Lets go of everything held (focus lost, app sent to the background): queued releases for
  // held buttons and keys, cancels for touches.
  void PushReleaseAll();

  // ---- Immediate settings.
  // The window's drawable size in pixels; sizes below 1 are refused with a log line.
  void SetScreenSize(int width, int height);
  // A touch screen is present; also set by the first finger event.
  void SetTouchSupported(bool supported);
  // Polled at the start of every frame until the source is gone.
  void AddSource(std::weak_ptr<InputSource> source);

  // ---- State of this frame.
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  const std::vector<ButtonTransition>& buttonTransitions() const { return transitions_; }
  // Touches of this frame, ended and canceled ones included (they go next frame).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range: a log line and a touch with fingerId -1 in phase Canceled.
  Touch touch(int index) const;
  // True when the touches come from a touch screen rather than from the mouse.
  bool touchSupported() const { return touchSupported_; }
  bool key(KeyCode key) const;
  bool keyDown(KeyCode key) const;
  bool keyUp(KeyCode key) const;
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  void BeginFrame() override;

 private:
  enum class EventType {
    PointerDown,
    PointerMove,
    PointerUp,
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    KeyDown,
    KeyUp
  };
  struct Event {
    EventType type;
    int button = 0;
    int64_t finger = 0;
    Vector2 position{0.f};
    KeyCode key = KeyCode::Escape;
  };
  enum class Pending { None, End, Cancel };
  struct TrackedTouch {
    int64_t source = 0;  // platform finger id, or kMouseFinger
    Touch touch;
    Vector2 framePosition{0.f};  // where the finger was when the frame began
    bool beganThisFrame = false;
    Pending pending = Pending::None;  // a touch that began and ended in one frame ends next frame
  };
  static constexpr int64_t kMouseFinger = INT64_MIN;

  void Apply(const Event& e);
  TrackedTouch* FindLive(int64_t source);
  void TouchDown(int64_t source, Vector2 position);
  void TouchMove(int64_t source, Vector2 position);
  void TouchEnd(int64_t source, Vector2 position, bool canceled);
  static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }
  static size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }

  std::vector<Event> queue_;
  std::vector<std::weak_ptr<InputSource>> sources_;

  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> down_{};
  std::array<bool, kMouseButtons> up_{};
  Vector2 mousePosition_{0.f};
  std::vector<ButtonTransition> transitions_;

  std::vector<TrackedTouch> tracked_;
  std::vector<Touch> touches_;  // the game's view of tracked_, rebuilt each frame
  bool touchSupported_ = false;

  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  std::array<bool, kKeys> keyHeld_{};
  std::array<bool, kKeys> keyDown_{};
  std::array<bool, kKeys> keyUp_{};

  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace engine
