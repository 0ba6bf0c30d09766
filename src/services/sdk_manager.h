#pragma once
// The analytics bridge: starts the analytics SDK (our AnalyticsSink), tells it each time the app
// is activated, and logs the game's named events. Lives from the first scene to the end.

#include <string>

#include "engine/core/component.h"

namespace Rovanta {

class SDKManager : public engine::Component {
 public:
  // The bridge of the loaded scenes, made (and kept across scene loads) when there is none.
  static SDKManager* Instance();

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  // Logs a named event ("LevelSuccess_4") while the SDK is initialised; dropped otherwise.
  void GameEvent(const std::string& eventID);

 private:
  void Activate();

  static inline engine::Ref<SDKManager> instance_;
  bool pausedSeen_ = false;  // a resume counts only after a pause
};

}  // namespace Rovanta
