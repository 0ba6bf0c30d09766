/*
 * Hands the call straight on to the helper shared by the mini-games.
 */
#include "minigames/match3d/custom_method.h"

#include "minigames/common/destroy_children.h"

namespace Match3D {

void CustomMethod::DestroyChildren(engine::Transform* t) { minigames::DestroyChildren(t); }

}  // namespace Match3D
