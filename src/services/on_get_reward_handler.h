#pragma once
// Who is paid when a rewarded video succeeds: a list of callbacks taking the ad id. Each asking
// screen clears it, adds its own callback and removes that callback once paid.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Rovanta {

class OnGetRewardHandler {
 public:
  using Callback = std::function<void(const std::string& adId)>;
  using Token = uint64_t;

  // An empty callback is not added and gets token 0, which removes nothing.
  Token Add(Callback callback);
  // Removes the callback of this token; unknown tokens do nothing.
  void Remove(Token token);
  // Sets the handler to none.
  void Clear();
  bool IsSet() const;

  // Empties the handler, then calls the callbacks it held in the order they were added: each is
  // called at most once, and one that asks for the next video keeps the request it made.
  void InvokeAndClear(const std::string& adId);

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  std::vector<Entry> entries_;
  Token lastToken_ = 0;
};

}  // namespace Rovanta
