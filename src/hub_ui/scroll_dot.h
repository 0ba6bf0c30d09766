#pragma once
// A page dot of a scroll list: shows or hides its highlight.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class ScrollDot : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dotTag;

  void ShowDotTag(bool visible);
};
