#include "services/on_get_reward_handler.h"

#include <algorithm>

namespace Rovanta {

OnGetRewardHandler::Token OnGetRewardHandler::Add(Callback callback) {
  if (!callback) return 0;
  const Token token = ++lastToken_;
  entries_.push_back(Entry{token, std::move(callback)});
  return token;
}

void OnGetRewardHandler::Remove(Token token) {
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void OnGetRewardHandler::Clear() { entries_.clear(); }

bool OnGetRewardHandler::IsSet() const { return !entries_.empty(); }

void OnGetRewardHandler::InvokeAndClear(const std::string& adId) {
  // Taken out first: what a callback does to the handler (clear it, ask for the next video)
  // concerns the next request, never the one being paid.
  std::vector<Entry> taken;
  taken.swap(entries_);
  const std::string id = adId;  // adId may live in a field a callback changes
  for (const Entry& entry : taken) entry.callback(id);
}

}  // namespace Rovanta
