#pragma once
// The hub's side of the mini-game seam: lives on the app driver's object and answers the running
// mini-game from the driver's rotation state and the shared result popup.

#include "engine/core/component.h"
#include "minigames/common/mini_game_host.h"

namespace Rovanta {

class HubMiniGameHost : public engine::Component, public minigames::MiniGameHost {
 public:
  bool HasHub() const override;
  int Level() const override;
  int RunPosition() const override;
  void LeaveToHub() override;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void ShowResult(PopUpType type) override;
  bool ConsumeStayAnswer() override;
};

}  // namespace Rovanta
