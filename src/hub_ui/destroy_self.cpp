/*
 * Schedules the object's delayed destruction from Start, without an Update.
 */
#include "hub_ui/destroy_self.h"

#include "engine/core/game_object.h"

void DestroySelf::Start() { engine::Destroy(gameObject(), lifeTime); }
