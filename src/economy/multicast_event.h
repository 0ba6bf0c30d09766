#pragma once
// A list of handlers called in subscription order when the event is raised. Subscribing gives
// a token; the token unsubscribes exactly that handler.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Rovanta {

using EventToken = uint64_t;

template <typename... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // An empty handler is not subscribed and gets token 0, which unsubscribes nothing.
  EventToken Subscribe(Handler handler) {
    if (!handler) return 0;
    const EventToken token = ++lastToken_;
    entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
    return token;
  }

  // Removes the handler of this token; unknown tokens (already removed, or 0) do nothing.
  // A handler removed while the event is being raised is not called later in that raise.
  void Unsubscribe(EventToken token) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->token != token || !entries_[i]->subscribed) continue;
      entries_[i]->subscribed = false;
      if (raising_ == 0) entries_.erase(entries_.begin() + i);
      return;
    }
  }

  // Calls every handler subscribed when the raise began, in subscription order. Handlers may
  // subscribe (called from the next raise on), unsubscribe themselves or others, and raise
  // this event again.
  void Invoke(Args... args) {
    ++raising_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      // Held by a local copy: the handler stays alive and in place while it runs, whatever it
      // does to the list.
      const std::shared_ptr<Entry> entry = entries_[i];
      if (entry->subscribed) entry->handler(args...);
    }
    if (--raising_ == 0) {
      std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->subscribed; });
    }
  }

  bool HasSubscribers() const {
    for (const auto& entry : entries_) {
      if (entry->subscribed) return true;
    }
    return false;
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    bool subscribed;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  EventToken lastToken_ = 0;
  int raising_ = 0;
};

}  // namespace Rovanta
