#pragma once
// Passes the drop-zone contacts of an extra collider on a child of a match object to the
// object's TouchMove.

#include "engine/core/component.h"

namespace Match3D {
class TouchMove;
}

class ObjItem : public engine::Component {
 public:
  engine::Ref<Match3D::TouchMove> touchMove;  // set in the template

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
