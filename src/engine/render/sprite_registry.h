#pragma once
// Sprites by id. Procedural ones are painted on first use (or all at once on the preload worker):
//   UI/White, UI/RoundRect, UI/RoundRectSmall, UI/Pill, UI/Circle, UI/Ring, UI/Button,
//   UI/Panel, UI/PanelOutline, UI/Shadow, UI/GradientV, UI/Glow, UI/Rays, UI/Checker
//   (white shapes: the image colour tints them), and coloured icons
//   Icons/Shop, Icons/Profit, Icons/Oil, Icons/Speed, Icons/Coin, Icons/Roulette,
//   Icons/Challenge, Icons/Boost, Icons/DoubleCoin, Icons/SoundOn, Icons/SoundOff,
//   Icons/VibrationOn, Icons/VibrationOff, Icons/Close, Icons/Play, Icons/Lock, Icons/Star,
//   Icons/ArrowDown, Icons/ArrowUp, Icons/Video, Icons/Gift, Icons/Chevron, Icons/Trophy,
//   Icons/Hand (pointing up).
// An unknown id "Sprites/<path>" whose prefab "Prefabs/<path>" is registered becomes a
// thumbnail of that prefab ("Sprites/Cars/Car07" shows "Prefabs/Cars/Car07").

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteRegistry {
 public:
  // nullptr for an unknown id (logged once per id).
  static const Sprite* Find(std::string_view id);
  // Adds or replaces a sprite.
  static void Register(std::string id, Sprite sprite);
  static bool Contains(std::string_view id);
  // Every procedural id (for tests and tools).
  static std::vector<std::string> ProceduralIds();
  // Paints one procedural sprite; false for an id that is not procedural.
  static bool Paint(std::string_view id, Sprite& out);
  // Paints every procedural sprite, with its mipmaps, on a worker thread (a launch starts it
  // beside the window's opening); the registry takes them on its next use.
  static void PaintAllInBackground();
};

}  // namespace engine
