#pragma once
// What game code reads of the player's input this frame: the primary pointer, touches and keys
// of the current engine. See InputSystem for where the state comes from.

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace engine {

class Input {
 public:
  // Button 0 is the primary pointer (left mouse button or the first finger); 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // held now
  static bool GetMouseButtonUp(int button);    // went up this frame
  // Screen pixels, origin bottom-left; z is 0.
  static Vector3 mousePosition();

  static int touchCount();
  // Index into this frame's touches. Check touchCount first: an index that is not there logs an
  // error and gives a touch with fingerId -1 in phase Canceled.
  static Touch GetTouch(int index);
  static bool touchSupported();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
};

}  // namespace engine
