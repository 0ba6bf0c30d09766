/*
 * Ranks cars without moving them: it sorts a list of indices against the caller's keys and returns
 * that list.
 */
#include "minigames/drift/race_ranking.h"

#include <algorithm>
#include <numeric>

namespace gameDirft {

std::vector<int> RaceRanking::Order(const std::vector<RankKey>& cars) {
  std::vector<int> order(cars.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const RankKey& x = cars[static_cast<size_t>(a)];
    const RankKey& y = cars[static_cast<size_t>(b)];
    const bool xDone = x.finalRank != 0, yDone = y.finalRank != 0;
    // A finalRank of 0 would sort ahead of 1, so unfinished cars are split off before ranks are
    // compared.
    if (xDone != yDone) return xDone;
    if (x.finalRank != y.finalRank) return x.finalRank < y.finalRank;
    if (x.score != y.score) return x.score > y.score;
    return x.distanceToNext < y.distanceToNext;
  });
  return order;
}

}  // namespace gameDirft
