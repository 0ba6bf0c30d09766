#pragma once
// A list of callbacks a UI element calls when something happens to it (a button's click, a
// slider's new value).

#include <functional>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls the listeners in the order they were added. A listener that adds or removes listeners
  // changes the next call, not this one.
  void Invoke(Args... args) {
    std::vector<Listener> now = listeners_;
    for (auto& l : now) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
