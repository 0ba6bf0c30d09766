#pragma once
// Layers by number and by name, and layer masks. Numbers 0-5 are the engine's own; the game's
// named layers follow (match objects sit on 11, as the match game's ray casts expect).

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  template <typename... Names>
  static int GetMask(Names... names) {
    int mask = 0;
    ((mask |= BitOf(NameToLayer(names))), ...);
    return mask;
  }
  static void SetLayerName(int layer, std::string name);

 private:
  static int BitOf(int layer) { return layer < 0 ? 0 : 1 << layer; }
};

}  // namespace engine
