#pragma once
// One target of the tutorial guide, carried by the button it points at: the scene object whose
// image the mask's hole uncovers.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Rovanta {

class GuideUIList : public engine::Component {
 public:
  // The element to uncover; it must carry an image. A dead or missing object is no target.
  engine::Ref<engine::GameObject> go;
};

}  // namespace Rovanta
