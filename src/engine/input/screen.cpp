/*
 * Forwards the screen size kept by the current engine's input system.
 */
#include "engine/input/screen.h"

#include "engine/input/input_system.h"

namespace engine {

int Screen::width() { return InputSystem::Get().screenWidth(); }
int Screen::height() { return InputSystem::Get().screenHeight(); }

}  // namespace engine
