#pragma once
// Something that feeds platform input (a window's event queue, a test driver) into the engine.
// The input system polls every registered source at the start of each frame.

namespace engine {

class InputSystem;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Pushes the events that arrived since the last poll through the InputSystem's Push* calls.
  virtual void Poll(InputSystem& input) = 0;
};

}  // namespace engine
