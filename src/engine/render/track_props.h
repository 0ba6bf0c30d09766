#pragma once
// The racetrack scenery every racing scene shares, as flat-shaded low-poly parts added to one
// mesh (so a whole scene's props cost one draw): striped grass, trees, bushes, traffic cones,
// the start gantry, the oil station and a grandstand. Frames place a part: +x along the road (or
// across it for the gantry), +y up, +z away from the road; sizes are in world units.

#include <string>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class GameObject;
class Transform;

class TrackProps {
 public:
  // A lit object showing `mesh` (the shared default material) under `parent`.
  static GameObject* Place(const std::string& name, MeshPtr mesh, Transform* parent = nullptr);
  static MaterialPtr LitMaterial();

  // A square of grass 2 × halfSize wide around `centre`, in mowing stripes `stripe` wide that
  // run along z (stripesAlongZ) or along x.
  static MeshPtr Grass(float halfSize, float stripe, bool stripesAlongZ = true,
                       Vector3 centre = Vector3(0.f));

  static void AddTree(Mesh& m, Vector3 at, float size);
  static void AddBush(Mesh& m, Vector3 at, float size);
  static void AddCone(Mesh& m, Vector3 at, float size = 1.f);
  // Red-and-white posts `span` apart along the frame's x and a banner beam between them.
  static void AddGantry(Mesh& m, const glm::mat4& frame, float span);
  // Forecourt, pumps under a canopy, the shop behind them and a tall sign (about 20 × 12).
  static void AddOilStation(Mesh& m, const glm::mat4& frame);
  // Coloured steps rising along +x, `length` along z, with a roof.
  static void AddGrandstand(Mesh& m, Vector3 at, float length);

  // A frame at `at` whose +x runs along `along` (flattened onto the ground).
  static glm::mat4 FrameAlong(Vector3 at, Vector3 along);
};

}  // namespace engine
