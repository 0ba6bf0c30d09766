/*
 * Hands the call on to the helper shared by the minigames.
 */
#include "minigames/drift/custom_method.h"

#include "minigames/common/destroy_children.h"

namespace gameDirft {

void CustomMethod::DestroyChildren(engine::Transform* t) { minigames::DestroyChildren(t); }

}  // namespace gameDirft
