/*
 * Switches the highlight object, or does nothing when none is set.
 */
#include "hub_ui/scroll_dot.h"

void ScrollDot::ShowDotTag(bool visible) {
  if (dotTag) dotTag->SetActive(visible);
}
