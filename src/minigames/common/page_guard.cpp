/*
 * Puts a one-time latch on a page's object and sends button clicks through it. Buttons wired to
 * one guard share its acted_ flag, so the first to act silences the others until Rearm or OnEnable
 * clears it.
 */
#include "minigames/common/page_guard.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "minigames/common/input_gate.h"

namespace minigames {

PageGuard* PageGuard::On(engine::GameObject* page) {
  if (!page) return nullptr;
  if (PageGuard* guard = page->GetComponent<PageGuard>()) return guard;
  return page->AddComponent<PageGuard>();
}

bool PageGuard::Act(engine::GameObject* page) {
  PageGuard* guard = On(page);
  // Without a page there is no latch to ask, so the click may act.
  return !guard || guard->TryAct();
}

bool PageGuard::TryAct() {
  // A dropped press returns before acted_ is set, so the next proper click still acts.
  if (acted_ || InputGate::PressDropped()) return false;
  acted_ = true;
  if (closesPage) InputGate::PageClosed();
  return true;
}

void PageGuard::Wire(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  engine::Ref<PageGuard> self(this);
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([self, action = std::move(action)] {
    if (self && self->TryAct() && action) action();
  });
}

}  // namespace minigames

namespace minigames {

void WireOnce(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  PageGuard* guard = PageGuard::On(button->gameObject());
  guard->closesPage = false;
  guard->Wire(button, std::move(action));
  guard->Rearm();
}

}  // namespace minigames
