/*
 * Stores the fill amount clamped, so 1.3 is kept as 1.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
