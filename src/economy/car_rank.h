#pragma once
// Car ranks run from 1 to kRankCount; the attribute and cost tables hold one column group each.

namespace Rovanta {

inline constexpr int kRankCount = 20;

inline constexpr bool IsValidRank(int rank) { return rank >= 1 && rank <= kRankCount; }

}  // namespace Rovanta
