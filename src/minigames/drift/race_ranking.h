#pragma once
// The order of the cars in a drift race: finished cars first by their final rank, then the
// others by checkpoints passed (more first) and distance to their next checkpoint (nearer
// first). Equal cars keep their order.

#include <vector>

namespace gameDirft {

struct RankKey {
  int finalRank = 0;  // 0 while not finished
  int score = 0;
  float distanceToNext = 0.f;
};

class RaceRanking {
 public:
  // Indices into `cars`, leader first.
  static std::vector<int> Order(const std::vector<RankKey>& cars);
};

}  // namespace gameDirft
