#pragma once
// What every mini-game does when its level cannot be built from its files: the message goes to
// the log and onto the screen (a notice that outlives the scene change and goes by itself), and
// the game leaves for the hub through its host. Nothing is written to the stores on the way, so
// the save is exactly as it was before the mini-game started.

#include <string>

#include "engine/core/component.h"

namespace minigames {

class LevelLoadFailure : public engine::Component {
 public:
  static constexpr const char* kLayoutFile = "layouts/level_error.json";
  // Seconds of real time the notice stays on screen.
  static constexpr float kNoticeSeconds = 6.f;

  // From a scene builder (or a running game): once the scene is up, logs `message`, shows the
  // notice and leaves for the hub. The builder then builds nothing else of the game.
  static void Leave(std::string message);

  // The message of the notice on screen; "" when none is up.
  static std::string CurrentMessage();

  std::string message;

  void Start() override;
};

}  // namespace minigames
