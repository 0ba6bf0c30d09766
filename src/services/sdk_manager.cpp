#include "services/sdk_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "services/analytics_sink.h"

namespace Rovanta {

SDKManager* SDKManager::Instance() {
  if (instance_) return instance_;
  if (auto* found = engine::FindObjectOfType<SDKManager>(true)) {
    instance_ = found;
    return found;
  }
  // Its Awake makes it the instance and keeps it across scene loads.
  return engine::GameObject::Create("SDKManager")->AddComponent<SDKManager>();
}

void SDKManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Log("SDKManager: a bridge is live already; the copy on '{}' stays inert",
                gameObject()->name());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  Activate();
}

void SDKManager::OnApplicationPause(bool paused) {
  if (instance_.get() != this) return;
  // The engine also reports one resume right after start-up; Awake has counted that start.
  if (paused) {
    pausedSeen_ = true;
  } else if (pausedSeen_) {
    pausedSeen_ = false;
    Activate();
  }
}

void SDKManager::Activate() {
  AnalyticsSink& sdk = AnalyticsSink::Get();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
  } else {
    sdk.Init([] { AnalyticsSink::Get().ActivateApp(); });
  }
}

void SDKManager::GameEvent(const std::string& eventID) {
  AnalyticsSink& sdk = AnalyticsSink::Get();
  if (!sdk.IsInitialized()) return;
  sdk.LogAppEvent(eventID);
  engine::Log("====eventID==={}", eventID);
}

}  // namespace Rovanta
