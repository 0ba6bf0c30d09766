#pragma once
// The obstacle floors of the wheel-scale race, read from levels/wheelscale_floors.json: each
// piece is a list of parts in the piece's own frame (z along the lane from 0 to its length, x
// across, y up; the race draws pieces ten times this size) and becomes a template that builds
// its colliders, triggers and one combined mesh.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"

namespace minigames {
class LevelFile;
}

namespace WheelScale {

enum class FloorPartKind {
  Box,       // solid, static
  Hurdle,    // solid, static, drawn raised: warm hazard stripes on top, shaded sides, a shadow
  Roof,      // solid, static, over the lane: cut away from the camera's view of the player's car
  Sign,      // a board beside the lane with the wheel size the floor ahead wants
  Ball,      // a loose ball (tagged "Ball": hidden in the first lane)
  StopZone,  // a trigger that ends a car's drive, drawn as water
  Speedup,   // a speed-up pad, removed when a car takes it
  Windmill,  // a windmill over the lane that a car turns as it passes
  Prop,      // a spinning sign beside the lane
  Wall,      // the end wall: loose bricks, held until the lanes are built
  EndWall,   // the trigger at the end wall
  EndRoad,   // the trigger at the end of the road, with its green mark
};

struct FloorPart {
  FloorPartKind kind = FloorPartKind::Box;
  engine::Vector3 position{0.f};  // centre
  engine::Vector3 size{1.f};
  engine::Vector3 rotation{0.f};  // Euler degrees
  engine::Vector4 color{1.f};
  // Of a sign: the wheel size it shows, true for big wheels.
  bool bigWheels = false;
};

struct FloorPiece {
  std::string name;
  // The wheel size the piece asks for, as the AI-free players read it: "small", "medium", "big"
  // or "switch" (both within the piece).
  std::string favours;
  // The wheel-scale value that gets a car through best (what a good player slides to).
  float bestScale = 0.f;
  // The line of a good player through the piece: from piece z (first) on, hold wheel size
  // (second). Without one in the file, bestScale from the start.
  std::vector<engine::Vector2> plan;
  float length = 100.f;
  engine::Vector4 floorColor{1.f};
  bool base = true;  // a floor slab under the whole piece
  std::vector<FloorPart> parts;
};

class FloorPieces {
 public:
  static constexpr const char* kFile = "levels/wheelscale_floors.json";
  static constexpr float kLaneHalfWidth = 1.6f;
  static constexpr std::size_t kMinPieces = 10;
  static constexpr std::size_t kMaxPieces = 32;
  static constexpr std::size_t kMaxParts = 200;
  static constexpr float kLimit = 200.f;  // bound of every coordinate and size

  std::vector<FloorPiece> pieces;
  FloorPiece end;

  static std::optional<FloorPieces> Load(std::string* error);
  static std::optional<FloorPieces> Read(const minigames::LevelFile& file, std::string* error);

  // A template that builds the piece (colliders, triggers and its look) under a fresh root.
  static engine::Prefab MakePrefab(const FloorPiece& piece);
  std::vector<engine::Prefab> Prefabs() const;
};

}  // namespace WheelScale
