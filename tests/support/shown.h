#pragma once
// Whether the player can see an object: it exists and it and all its parents are active.

#include "engine/core/game_object.h"

namespace testsupport {

inline bool Active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace testsupport
