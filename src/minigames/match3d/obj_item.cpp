/*
 * Hands each trigger callback on with its collider unchanged; while touchMove is unset, the
 * contacts are dropped without notice.
 */
#include "minigames/match3d/obj_item.h"

#include "minigames/match3d/touch_move.h"

void ObjItem::OnTriggerEnter(engine::Collider* other) {
  if (touchMove) touchMove->OnTriggerEnter(other);
}

void ObjItem::OnTriggerStay(engine::Collider* other) {
  if (touchMove) touchMove->OnTriggerStay(other);
}

void ObjItem::OnTriggerExit(engine::Collider* other) {
  if (touchMove) touchMove->OnTriggerExit(other);
}
