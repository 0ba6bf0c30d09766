/*
 * Passes the call on to the helper shared by the mini-games.
 */
#include "minigames/ballrace/custom_method.h"

#include "minigames/common/destroy_children.h"

namespace GameBallRace {

void CustomMethod::DestroyChildren(engine::Transform* parent) { minigames::DestroyChildren(parent); }

}  // namespace GameBallRace
