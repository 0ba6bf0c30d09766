/*
 * Holds one back-key route for the game and one for a page over it in a single static record,
 * which Handle() reads and stamps with the frame of a taken press.
 */
#include "minigames/common/back_key.h"

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/time/time.h"

namespace minigames {

namespace {

struct Routes {
  engine::Ref<engine::Component> gameOwner;
  std::function<void()> game;
  engine::Ref<engine::Component> pageOwner;
  std::function<bool()> page;
  // No frame count reaches this value, so nothing reads as handled before the first taken press.
  uint64_t handledFrame = UINT64_MAX;
};

Routes& Current() {
  static Routes routes;
  return routes;
}

}  // namespace

void BackKey::SetGame(engine::Component* owner, std::function<void()> returnButton) {
  Current().gameOwner = owner;
  Current().game = std::move(returnButton);
}

void BackKey::SetPage(engine::Component* owner, std::function<bool()> onBack) {
  Current().pageOwner = owner;
  Current().page = std::move(onBack);
}

// Drops a route only while `owner` still holds it, so a late call from a replaced owner leaves its
// successor's route alone.
void BackKey::Clear(const engine::Component* owner) {
  Routes& r = Current();
  if (r.gameOwner.get() == owner) {
    r.gameOwner = nullptr;
    r.game = nullptr;
  }
  if (r.pageOwner.get() == owner) {
    r.pageOwner = nullptr;
    r.page = nullptr;
  }
}

bool BackKey::Handle() {
  Routes& r = Current();
  bool taken = false;
  // An active page that answers false ends the search: the game's button is not tried beneath it.
  if (r.pageOwner && r.pageOwner->isActiveAndEnabled() && r.page) {
    taken = r.page();
  } else if (r.gameOwner && r.game) {
    r.game();
    taken = true;
  }
  if (taken) r.handledFrame = engine::Time::frameCount();
  return taken;
}

bool BackKey::HandledThisFrame() { return Current().handledFrame == engine::Time::frameCount(); }

}  // namespace minigames
