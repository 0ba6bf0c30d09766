/*
 * Answers each static query by asking the current engine's input system at the moment of the call
 * and keeps no state of its own, so answers change when that system begins a new frame.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {

bool Input::GetMouseButtonDown(int button) { return InputSystem::Get().mouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return InputSystem::Get().mouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Get().mouseButtonUp(button); }
Vector3 Input::mousePosition() { return Vector3(InputSystem::Get().mousePosition(), 0.f); }
int Input::touchCount() { return InputSystem::Get().touchCount(); }
// The result is a copy and does not follow the finger into later frames.
Touch Input::GetTouch(int index) { return InputSystem::Get().touch(index); }
bool Input::touchSupported() { return InputSystem::Get().touchSupported(); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Get().keyDown(key); }
bool Input::GetKey(KeyCode key) { return InputSystem::Get().key(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Get().keyUp(key); }

}  // namespace engine
