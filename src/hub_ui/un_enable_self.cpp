#include "hub_ui/un_enable_self.h"

#include "engine/core/game_object.h"

namespace {
constexpr const char* kDisableKey = "DisableGameObject";
}

void UnEnableSelf::OnEnable() {
  // A pending switch-off outlives a deactivation: dropped here, or it would cut the new life short.
  CancelInvoke(kDisableKey);
  Invoke(
      kDisableKey, [this] { DisableGameObject(); }, lifeTime);
}

void UnEnableSelf::DisableGameObject() { gameObject()->SetActive(false); }
