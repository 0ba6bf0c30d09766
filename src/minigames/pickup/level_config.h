#pragma once
// The component on each level of the pick-up run: the path the player's car follows and the one
// the rival follows; it puts both cars on them and shows the finish effect on a win.

#include "engine/core/component.h"
#include "engine/physics/follow_path.h"

namespace PickMeUp {

class LevelConfig : public engine::Component {
 public:
  static constexpr const char* kEndRoadTag = "EndRoad";

  engine::Ref<engine::FollowPath> splineMainPath;
  engine::Ref<engine::FollowPath> splineAIPath;

  // The player's car on the main path, then the rival on its own.
  void UpdatePlayer();
  // The finish effect under the object tagged "EndRoad".
  void LevelWin();
};

}  // namespace PickMeUp
