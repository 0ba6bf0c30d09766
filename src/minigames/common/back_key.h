#pragma once
// The device's back key inside a mini-game: on a page of the result popup it does what that
// page's way out does (the plain payout on a win or cash-out page, "No thanks" on the revive
// offer, "Stay" on the return page); in the running game it is the game's return button. The
// input gate answers the key at the start of each frame; the hub quits on it only when nothing
// here took it and the hub itself is on screen.

#include <functional>

namespace engine {
class Component;
}

namespace minigames {

class BackKey {
 public:
  // The running game's return button; lives as long as `owner`.
  static void SetGame(engine::Component* owner, std::function<void()> returnButton);
  // A page over the game (the result popup): answers whether it took the key. Lives as long as
  // `owner`, and counts only while `owner` is active.
  static void SetPage(engine::Component* owner, std::function<bool()> onBack);
  static void Clear(const engine::Component* owner);

  // The key went down: the page takes it, else the game. False when neither was there.
  static bool Handle();
  // Handle() took the key in the current frame.
  static bool HandledThisFrame();
};

}  // namespace minigames
