/*
 * Forwards presses and releases to the race manager, which keeps the finger state and does the
 * scaling; without a manager they are dropped.
 */
#include "minigames/wheelscale/touch_area.h"

#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

void TouchArea::OnPointerDown(const engine::PointerEventData&) {
  if (WheelScaleGameMgr* manager = WheelScaleGameMgr::instance) manager->OnPointerDown();
}

void TouchArea::OnPointerUp(const engine::PointerEventData&) {
  if (WheelScaleGameMgr* manager = WheelScaleGameMgr::instance) manager->OnPointerUp();
}

}  // namespace WheelScale
