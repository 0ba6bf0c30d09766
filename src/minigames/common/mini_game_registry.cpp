/*
 * Keeps the mini-game rows in one list for the whole process, in the order their build indexes
 * were first added. Add fills it and the other methods walk it from the front.
 */
#include "minigames/common/mini_game_registry.h"

#include <algorithm>

namespace minigames {

namespace {
std::vector<MiniGameRow>& Table() {
  static std::vector<MiniGameRow> rows;
  return rows;
}
}  // namespace

void MiniGameRegistry::Add(MiniGameRow row) {
  std::vector<MiniGameRow>& rows = Table();
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const MiniGameRow& r) { return r.buildIndex == row.buildIndex; });
  if (it != rows.end()) {
    *it = std::move(row);
  } else {
    // Growing the vector can move its rows, so a pointer from Find must not be kept across an Add.
    rows.push_back(std::move(row));
  }
}

const std::vector<MiniGameRow>& MiniGameRegistry::Rows() { return Table(); }

const MiniGameRow* MiniGameRegistry::Find(int buildIndex) {
  for (const MiniGameRow& row : Table()) {
    if (row.buildIndex == buildIndex) return &row;
  }
  return nullptr;
}

std::string MiniGameRegistry::CheckLevels() {
  for (const MiniGameRow& row : Table()) {
    std::string error;
    // An empty result means success, so a check that fails without a text is given one here.
    if (row.checkLevels && !row.checkLevels(&error)) return error.empty() ? "a level file is broken" : error;
  }
  return {};
}

}  // namespace minigames
