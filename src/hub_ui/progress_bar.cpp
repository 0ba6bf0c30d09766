/*
 * Turns a value's place in its range into a scale: 30 in 20 to 40 gives 0.5.
 */
#include "hub_ui/progress_bar.h"

#include "engine/math/math.h"

void ProgressBar::UpdateBar(float current, float min, float max) {
  _newPercent = engine::InverseLerp(min, max, current);
  _newLocalScale = engine::Vector3(_newPercent, 1.f, 1.f);
  if (ForegroundBar) ForegroundBar->SetLocalScale(_newLocalScale);
}
