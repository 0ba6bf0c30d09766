#pragma once
// The drift race's content made from data and code: the road template of each level (deck,
// asphalt with kerbs, colliders, triggers, pads, obstacles, scenery and the "Level" child), the
// car templates under "vehicles/", the skid-mark trail, and the finish and boost effects.

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "minigames/drift/drift_roads.h"

namespace gameDirft {

struct DriftTheme {
  engine::Vector4 sky, water, deck, deckShade, island, sand, asphalt;
};

class DriftLook {
 public:
  // Player car templates, one per hub car model; and the rival templates.
  static constexpr int kPlayerModels = 20;
  static constexpr int kRivalModels = 6;
  // Car body tuning: mass and linear drag per second.
  static constexpr float kCarMass = 200.f;
  static constexpr float kCarDrag = 3.f;
  // Top of the deck (the road surface) and how far its sides reach down.
  static constexpr float kDeckDepth = 1.6f;
  static constexpr float kWaterLevel = -4.f;

  static const DriftTheme& Theme(int index);

  // The paint of the player's car of a hub model: the model's own where it is vivid, else a
  // vivid one of its family, so that it never reads like the rivals' soft paints.
  static engine::Vector4 PlayerPaint(int model);
  static const std::vector<engine::Vector4>& RivalPaints();
  // How high above the ground the player's marker floats: over every car's roof.
  static constexpr float kMarkerHeight = 4.2f;
  // The lowest roof of a player's car; every rival's is lower.
  static constexpr float kPlayerRoof = 1.45f;

  // The template of one road: built afresh for every race, its meshes made once.
  static engine::Prefab RoadPrefab(const RoadPlan& plan, int index);
  // Registers the car templates ("vehicles/DriftCarNN", "vehicles/RivalN") and the skid-mark
  // trail ("Particles/Skidmarks") once per process, and answers the template names in order.
  static std::vector<std::string> PlayerCars();
  static std::vector<std::string> RivalCars();
  static void RegisterTemplates();
  static engine::Prefab FinishEffect();
  static engine::Prefab BoostEffect();
  static engine::Prefab Splash();
};

}  // namespace gameDirft
