#pragma once
// Lets a page's buttons act once per showing of the page: the first click acts, and every click
// after it does nothing until the page is shown again (or the panel re-arms it, as the return
// button is when the player stays). A click whose press began right after another page closed
// (the second tap of a double tap) belongs to that page and is dropped. Acting on a page counts
// as the page closing for the input gate, so the same double tap cannot reach the game either.

#include <functional>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace minigames {

class PageGuard : public engine::Component {
 public:
  // The guard of `page`, added on first use.
  static PageGuard* On(engine::GameObject* page);
  // From a click handler: true when this click may act (and the page has acted from now on).
  static bool Act(engine::GameObject* page);

  // `button` runs `action` through the guard; its earlier listeners are dropped.
  void Wire(engine::Button* button, std::function<void()> action);
  bool TryAct();
  // A button that is a page of its own on the game's panel (start, return): acting on it closes
  // no page over the game.
  bool closesPage = true;
  void Rearm() { acted_ = false; }
  bool acted() const { return acted_; }

  void OnEnable() override { acted_ = false; }

 private:
  bool acted_ = false;
};

}  // namespace minigames

namespace minigames {

// A button that is a page of its own (a panel's start or return button): it acts once per
// showing, and wiring it again (the panel set up anew) re-arms it.
void WireOnce(engine::Button* button, std::function<void()> action);

template <typename T>
void WireOnce(const engine::Ref<T>& button, std::function<void()> action) {
  WireOnce(button.get(), std::move(action));
}

}  // namespace minigames
