/*
 * Keeps one process-wide table of 32 layer names that translates between names and numbers.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
  // Filled on the first call; slots not assigned here, such as 3, stay empty and count as unnamed.
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Player";
    n[9] = "EnemyCar";
    n[10] = "Ground";
    n[11] = "MatchObject";
    n[12] = "Actors";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    // Unnamed slots are skipped, so an empty name gives -1, and the lowest number wins among
    // duplicates.
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) Names()[layer] = std::move(name);
}

}  // namespace engine
