/*
 * Writes one opacity to the emitters, skipping empty references.
 */
#include "minigames/common/wheel_skidmarks.h"

void WheelSkidmarks::SetSkidmarks(bool show, float alpha) {
  for (engine::TrailRenderer* emitter : wheelSkidmarks) {
    if (emitter) emitter->alpha = show ? alpha : 0.f;
  }
}
