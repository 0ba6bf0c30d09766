/*
 * Reads the track's floor pieces from a level file and turns them into prefabs. Load and Read
 * parse and check the file into FloorPiece records; MakePrefab then builds the meshes of one
 * record and stores them in a callback, which runs BuildPiece to create the objects. A failed
 * check is recorded on the file through its node and parsing carries on, so Read judges the
 * outcome once, at the end. Fixed scenery is merged into a single mesh, while parts that move,
 * hide or light up get their own mesh, tied to the part by its index. In a piece's own space x
 * runs across the lane, y = 0 is the top of the slab and z grows in the driving direction.
 */
#include "minigames/wheelscale/floor_pieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/track_props.h"
#include "minigames/common/level_file.h"
#include "minigames/wheelscale/item_collider.h"
#include "minigames/wheelscale/prop_rotate_ctrl.h"
#include "minigames/wheelscale/roof_cutaway.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;
using minigames::LevelNode;

// Ties the spelling of a part's kind in the level file to its enum value.
struct KindName {
  const char* name;
  FloorPartKind kind;
};
// ReadPiece accepts just these names. Its error text repeats the list by hand, so a new kind has
// to be added in both places, and then handled in StaticMesh or MakePrefab and in BuildPiece.
constexpr KindName kKinds[] = {
    {"box", FloorPartKind::Box},           {"ball", FloorPartKind::Ball},
    {"hurdle", FloorPartKind::Hurdle},     {"roof", FloorPartKind::Roof},
    {"sign", FloorPartKind::Sign},
    {"stop", FloorPartKind::StopZone},     {"speedup", FloorPartKind::Speedup},
    {"windmill", FloorPartKind::Windmill}, {"prop", FloorPartKind::Prop},
    {"wall", FloorPartKind::Wall},         {"endwall", FloorPartKind::EndWall},
    {"endroad", FloorPartKind::EndRoad},
};

constexpr float kBallMass = 300.f;
constexpr float kBrickMass = 40.f;
// A wall is 4 by 4, so 16 rigid bodies. MakePrefab (brick mesh) and BuildPiece (brick collider and
// position) both divide the wall by these counts and have to stay in step.
constexpr int kBrickColumns = 4;
constexpr int kBrickRows = 4;

// Takes either letter case; -1 marks a character that is no hex digit, which ReadColor turns into
// an error of the file.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" of a node's field; white when absent, an error of the file when malformed.
Vector4 ReadColor(const LevelNode& node, std::string_view field) {
  // The default is itself a well-formed colour, so an absent field passes the checks below and
  // comes out white.
  const std::string text = node.StringOr(field, "#FFFFFF", 16);
  if (text.size() != 7 || text[0] != '#') {
    node.Fail(std::string("\"") + std::string(field) + "\" as a colour \"#RRGGBB\"");
    return Vector4(1.f);
  }
  Vector4 color(1.f);
  for (int i = 0; i < 3; ++i) {
    // The digit pairs start at 1, 3 and 5, behind the '#'. For "#1A0000" the first pair gives 1 *
    // 16 + 10 = 26, so red is 26 / 255, about 0.1. Alpha keeps the 1 it was constructed with.
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) {
      node.Fail(std::string("\"") + std::string(field) + "\" as a colour \"#RRGGBB\"");
      return Vector4(1.f);
    }
    color[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return color;
}

// Fills `piece` from one node. With `isEnd` the fields that rate a piece by wheel size (favours,
// best, plan) are not read, since the end piece has none. After a failed check the piece may hold
// defaults or bad values; that is tolerable because Read then returns no set at all.
void ReadPiece(const LevelNode& node, FloorPiece& piece, bool isEnd) {
  piece.name = node.String("name", 40);
  piece.favours = isEnd ? "end" : node.String("favours", 16);
  if (!isEnd && piece.favours != "small" && piece.favours != "medium" && piece.favours != "big" &&
      piece.favours != "switch") {
    node.Fail("\"favours\" as one of \"small\", \"medium\", \"big\", \"switch\"");
  }
  piece.bestScale = isEnd ? 0.f : node.Float("best", 0.f, 1.5f);
  piece.length = node.Float("length", 10.f, FloorPieces::kLimit);
  // A piece without a plan gets a single step: its best size from z = 0 on. A piece other than the
  // end one therefore has at least one step when the file is valid, while the end piece's plan
  // stays empty.
  if (!isEnd && node.Has("plan")) {
    for (const LevelNode& step : node.Array("plan", 1, 16)) {
      // AsVec2 takes one limit for both numbers, and that limit is meant for z; the wheel size
      // needs the narrower check that follows.
      const engine::Vector2 at = step.AsVec2(FloorPieces::kLimit);
      if (at.y < 0.f || at.y > 1.5f) step.Fail("[z, wheel size from 0 to 1.5]");
      piece.plan.push_back(at);
    }
  } else if (!isEnd) {
    piece.plan.emplace_back(0.f, piece.bestScale);
  }
  piece.floorColor = ReadColor(node, "floor");
  piece.base = node.BoolOr("base", true);
  for (const LevelNode& p : node.Array("parts", 1, FloorPieces::kMaxParts)) {
    FloorPart part;
    const std::string kind = p.String("kind", 16);
    bool known = false;
    for (const KindName& k : kKinds) {
      if (kind == k.name) {
        part.kind = k.kind;
        known = true;
      }
    }
    // Here the part still has its default kind. It is added all the same, and the recorded failure
    // makes Read discard the whole set.
    if (!known)
      p.Fail(
          "\"kind\" as one of box, hurdle, roof, sign, ball, stop, speedup, windmill, prop, wall, "
          "endwall, endroad");
    part.position = p.Vec3("p", FloorPieces::kLimit);
    part.size = p.Vec3("s", FloorPieces::kLimit);
    // The sizes become collider extents and mesh scales, and the wall's are divided into bricks,
    // so zero or negative ones are refused here and not checked again later.
    if (part.size.x <= 0.f || part.size.y <= 0.f || part.size.z <= 0.f)
      p.Fail("\"s\" above 0 on every axis");
    if (p.Has("r")) part.rotation = p.Vec3("r", 360.f);
    part.color = ReadColor(p, "color");
    // "wheels" is required for a sign and is not looked at for other kinds.
    if (part.kind == FloorPartKind::Sign) {
      const std::string wheels = p.String("wheels", 8);
      if (wheels != "big" && wheels != "small") p.Fail("\"wheels\" as \"big\" or \"small\"");
      part.bigWheels = wheels == "big";
    }
    piece.parts.push_back(part);
  }
}

// A lit copy of `mesh` as a child of `parent` (moving parts have their own).
GameObject* Visual(const char* name, engine::MeshPtr mesh, engine::Transform* parent) {
  return engine::TrackProps::Place(name, std::move(mesh), parent);
}

// Built around the pad's own origin, because BuildPiece hangs the mesh under an object that
// already has the part's position and rotation.
engine::MeshPtr SpeedPadMesh(const FloorPart& part) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector3 s = part.size;
  MeshBuilder::AddBox(*mesh, MeshBuilder::Placement(Vector3(0, 0.02f, 0), Vector3(s.x, 0.04f, s.z)),
                      Vector4(0.1f, 0.85f, 1.f, 1.f));
  // Three chevrons pointing down the lane.
  for (int i = 0; i < 3; ++i) {
    // Spaces the chevrons evenly about the middle: on a pad 10 long they lie at z = -2.8, 0 and
    // 2.8. Each one is two bars yawed 35 degrees in opposite directions.
    const float z = (static_cast<float>(i) - 1.f) * s.z * 0.28f;
    for (int side = -1; side <= 1; side += 2) {
      MeshBuilder::AddBox(
          *mesh,
          MeshBuilder::Placement(Vector3(0.22f * s.x * static_cast<float>(side), 0.06f, z),
                                 Vector3(0.5f * s.x, 0.05f, 0.12f * s.z),
                                 Vector3(0, 35.f * static_cast<float>(side), 0)),
          part.color);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Centred on the hub, with the four sails in the y-z plane, so that turning the object about x
// spins them in place.
engine::MeshPtr WindmillMesh(const FloorPart& part) {
  // A farm windmill's sails seen side on: a wooden spar with a cream sail on one side of it,
  // four of them round a hub, on an axle between two white towers. No red-and-white bands: those
  // are what barriers wear.
  auto mesh = std::make_shared<engine::Mesh>();
  // The same half height is the radius of the mill's trigger sphere in BuildPiece, so the trigger
  // reaches as far as the spars.
  const float reach = part.size.y * 0.5f;
  const Vector4 wood(0.5f, 0.33f, 0.2f, 1.f), sail(0.97f, 0.93f, 0.82f, 1.f);
  // The cylinder is laid on its side by the 90 degree turn. Its ends lie at half lane width + 0.2
  // on either side, exactly the centre lines of the posts that StaticMesh draws.
  MeshBuilder::AddCylinder(
      *mesh,
      MeshBuilder::Placement(Vector3(0),
                             Vector3(0.2f, 2.f * FloorPieces::kLaneHalfWidth + 0.4f, 0.2f),
                             Vector3(0, 0, 90)),
      Vector4(0.55f, 0.55f, 0.6f, 1.f), 10);
  MeshBuilder::AddCylinder(
      *mesh, MeshBuilder::Placement(Vector3(0), Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 90)),
      part.color, 12);
  for (int blade = 0; blade < 4; ++blade) {
    const float a = 90.f * static_cast<float>(blade);
    // Multiplied from the left, so each box is first placed as if its sail pointed straight up and
    // then swung round the hub. With a reach of 4 the cloth covers 0.9 to 3.9 along the spar.
    const glm::mat4 turn = MeshBuilder::Placement(Vector3(0), Vector3(1), Vector3(a, 0, 0));
    MeshBuilder::AddBox(
        *mesh, turn * MeshBuilder::Placement(Vector3(0, reach * 0.5f, 0), Vector3(0.14f, reach, 0.14f)),
        wood);
    // The sail: a cream cloth on a wooden lattice, its face to the cars.
    MeshBuilder::AddBox(*mesh,
                        turn * MeshBuilder::Placement(Vector3(0.42f, reach * 0.6f, 0),
                                                      Vector3(0.7f, reach * 0.75f, 0.05f)),
                        sail);
    // The bars sit at 0.32, 0.60 and 0.88 of the reach, inside the cloth's span of 0.225 to 0.975,
    // and are slightly thicker than the cloth so that they show on both faces.
    for (int bar = 0; bar < 3; ++bar) {
      MeshBuilder::AddBox(
          *mesh,
          turn * MeshBuilder::Placement(
                     Vector3(0.42f, reach * (0.32f + 0.28f * static_cast<float>(bar)), 0.f),
                     Vector3(0.72f, 0.05f, 0.08f)),
          wood);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Two square plates turned by 45 degrees into diamonds. The white inner one is 0.2 thick against
// 0.15, so it stands 0.025 proud on the front and the back alike.
engine::MeshPtr PropMesh(const FloorPart& part) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector3 s = part.size;
  MeshBuilder::AddBox(
      *mesh, MeshBuilder::Placement(Vector3(0), Vector3(s.x, s.y, 0.15f), Vector3(0, 0, 45)),
      part.color);
  MeshBuilder::AddBox(
      *mesh,
      MeshBuilder::Placement(Vector3(0), Vector3(s.x * 0.6f, s.y * 0.6f, 0.2f), Vector3(0, 0, 45)),
      Vector4(1.f, 1.f, 1.f, 1.f));
  mesh->MarkChanged();
  return mesh;
}

// A gate over the full lane width, built up from y = 0. Of the part it uses the height alone, so
// BuildPiece has to give it nothing but a z.
engine::MeshPtr GreenMarkMesh(const FloorPart& part) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector4 green(0.25f, 0.9f, 0.35f, 1.f);
  const float h = part.size.y;
  const float w = FloorPieces::kLaneHalfWidth;
  MeshBuilder::AddBox(
      *mesh, MeshBuilder::Placement(Vector3(-w, h * 0.5f, 0), Vector3(0.25f, h, 0.25f)), green);
  MeshBuilder::AddBox(
      *mesh, MeshBuilder::Placement(Vector3(w, h * 0.5f, 0), Vector3(0.25f, h, 0.25f)), green);
  MeshBuilder::AddBox(
      *mesh, MeshBuilder::Placement(Vector3(0, h, 0), Vector3(2.f * w + 0.25f, 0.5f, 0.3f)), green);
  // A tick mark on the beam.
  MeshBuilder::AddBox(*mesh,
                      MeshBuilder::Placement(Vector3(-0.25f, h + 0.9f, 0),
                                             Vector3(0.25f, 0.7f, 0.2f), Vector3(0, 0, 40)),
                      Vector4(1.f, 1.f, 1.f, 1.f));
  MeshBuilder::AddBox(*mesh,
                      MeshBuilder::Placement(Vector3(0.2f, h + 1.1f, 0), Vector3(0.25f, 1.2f, 0.2f),
                                             Vector3(0, 0, -35)),
                      Vector4(1.f, 1.f, 1.f, 1.f));
  mesh->MarkChanged();
  return mesh;
}

// A hurdle or step drawn so that it reads as standing up from the floor: sides a shade darker
// than its top, orange-and-dark hazard bands on the face a car meets, a light lip along its top
// edge and a shadow on the floor behind it.
void AddHurdle(engine::Mesh& mesh, const FloorPart& part) {
  const Vector3 p = part.position, s = part.size;
  const Vector4 side(part.color.x * 0.62f, part.color.y * 0.62f, part.color.z * 0.62f, 1.f);
  const Vector4 dark(0.22f, 0.12f, 0.08f, 1.f);
  MeshBuilder::AddBox(mesh, MeshBuilder::Placement(p, s, part.rotation), side);
  // A thin plate resting on the top face: its visible surface is 0.02 above the body, which keeps
  // the two from flickering through each other.
  MeshBuilder::AddBox(mesh,
                      MeshBuilder::Placement(Vector3(p.x, p.y + 0.5f * s.y + 0.01f, p.z),
                                             Vector3(s.x, 0.02f, s.z)),
                      part.color);
  // Slanted bands across the front face.
  constexpr int kBands = 8;
  const float band = s.x / kBands;
  // Cars come from smaller z, so the face they meet is the one at minus half the depth. The bands
  // are 0.03 thick and centred 0.02 before it, so they float 0.005 clear of the body.
  const float front = p.z - 0.5f * s.z - 0.02f;
  for (int i = 0; i < kBands; ++i) {
    // Centre of band i. For a hurdle 8 wide at x = 0 each band is 1 wide and the centres run from
    // -3.5 to 3.5.
    const float x = p.x - 0.5f * s.x + (static_cast<float>(i) + 0.5f) * band;
    MeshBuilder::AddBox(mesh,
                        MeshBuilder::Placement(Vector3(x, p.y, front),
                                               Vector3(band * 0.98f, s.y * 0.96f, 0.03f)),
                        i % 2 ? dark : Vector4(1.f, 0.55f, 0.12f, 1.f));
  }
  MeshBuilder::AddBox(mesh,
                      MeshBuilder::Placement(Vector3(p.x, p.y + 0.5f * s.y, front - 0.01f),
                                             Vector3(s.x, 0.06f, 0.05f)),
                      Vector4(1.f, 0.95f, 0.8f, 1.f));
  const float floorY = p.y - 0.5f * s.y;
  // The shadow grows with the height but never gets shorter than 0.6: a step 0.3 high would give
  // 0.36 and is raised to 0.6, one 1 high gets 1.2.
  const float shadow = std::max(0.6f, 1.2f * s.y);
  MeshBuilder::AddBox(mesh,
                      MeshBuilder::Placement(Vector3(p.x, floorY + 0.01f, p.z + 0.5f * s.z + 0.5f * shadow),
                                             Vector3(s.x, 0.02f, shadow)),
                      Vector4(0.18f, 0.2f, 0.26f, 1.f));
}

// A sign beside the lane, its face to the cars coming: a wheel drawn big or small with an
// arrow up or down, which is the wheel size the floor ahead wants.
void AddSign(engine::Mesh& mesh, const FloorPart& part) {
  // MakePrefab passes a copy of the part whose x and z are 0 and whose height is kept, so the mesh
  // has its origin on the floor below the panel.
  const Vector3 p = part.position, s = part.size;
  // The layers are stacked toward the cars to avoid coplanar faces: the panel's front is at -0.05,
  // the white plate reaches -0.07, the wheel -0.10 and its hub -0.12.
  const float face = p.z - 0.08f;
  // The pole runs from 1 below the floor to the panel's lower edge. With the panel centred at 4
  // and 2 high, that edge is at 3, so the pole is 4 long and centred at y = 1.
  MeshBuilder::AddCylinder(mesh,
                           MeshBuilder::Placement(Vector3(p.x, 0.5f * (p.y - 0.5f * s.y) - 0.5f, p.z),
                                                  Vector3(0.12f, p.y - 0.5f * s.y + 1.f, 0.12f)),
                           Vector4(0.5f, 0.5f, 0.55f, 1.f), 8);
  MeshBuilder::AddBox(mesh, MeshBuilder::Placement(p, Vector3(s.x, s.y, 0.1f)), part.color);
  MeshBuilder::AddBox(mesh,
                      MeshBuilder::Placement(Vector3(p.x, p.y, face + 0.02f),
                                             Vector3(s.x * 0.88f, s.y * 0.88f, 0.02f)),
                      Vector4(1.f));
  // Measured on the shorter side so that the wheel fits the panel. The small wheel is also
  // lowered, so both kinds stand on nearly the same line: on a 2 by 2 panel the big one ends 0.72
  // below the centre, the small one 0.4 + 0.34 = 0.74.
  const float r = (part.bigWheels ? 0.36f : 0.17f) * std::min(s.x, s.y);
  const Vector3 wheel(p.x - 0.14f * s.x, p.y - (part.bigWheels ? 0.f : 0.2f * s.y), face);
  MeshBuilder::AddCylinder(
      mesh, MeshBuilder::Placement(wheel, Vector3(2.f * r, 0.04f, 2.f * r), Vector3(90, 0, 0)),
      Vector4(0.12f, 0.12f, 0.14f, 1.f), 18);
  MeshBuilder::AddCylinder(mesh,
                           MeshBuilder::Placement(wheel - Vector3(0, 0, 0.02f),
                                                  Vector3(0.9f * r, 0.04f, 0.9f * r),
                                                  Vector3(90, 0, 0)),
                           Vector4(0.75f, 0.76f, 0.8f, 1.f), 12);
  // The arrow: up for big wheels, down for small.
  const float dir = part.bigWheels ? 1.f : -1.f;
  const float ax = p.x + 0.3f * s.x, len = 0.5f * s.y;
  const Vector4 arrow = part.bigWheels ? Vector4(0.2f, 0.7f, 0.25f, 1.f) : Vector4(0.95f, 0.45f, 0.1f, 1.f);
  MeshBuilder::AddBox(mesh,
                      MeshBuilder::Placement(Vector3(ax, p.y - dir * 0.1f * s.y, face),
                                             Vector3(0.09f * s.x, len * 0.75f, 0.03f)),
                      arrow);
  // The two bars of the arrow head. `dir` flips both their height and their tilt, so they meet at
  // the top for an up arrow and at the bottom for a down arrow.
  for (int side = -1; side <= 1; side += 2) {
    MeshBuilder::AddBox(
        mesh,
        MeshBuilder::Placement(Vector3(ax + 0.055f * s.x * static_cast<float>(side),
                                       p.y + dir * 0.2f * s.y, face),
                               Vector3(0.08f * s.x, 0.26f * s.y, 0.03f),
                               Vector3(0, 0, dir * 40.f * static_cast<float>(side))),
        arrow);
  }
}

// The static look of a piece in one mesh: slab, kerbs, boxes, water, posts.
engine::MeshPtr StaticMesh(const FloorPiece& piece) {
  auto mesh = std::make_shared<engine::Mesh>();
  const float w = FloorPieces::kLaneHalfWidth;
  // Without a base there is neither slab nor kerb, and BuildPiece leaves out the slab's collider
  // on the same condition, so the piece has a floor only where its parts make one.
  if (piece.base) {
    MeshBuilder::AddBox(*mesh,
                        MeshBuilder::Placement(Vector3(0, -0.5f, piece.length * 0.5f),
                                               Vector3(2.f * w, 1.f, piece.length)),
                        piece.floorColor);
    // Red-and-white kerbs along both edges.
    for (float z = 0.f; z < piece.length; z += 4.f) {
      // The colour follows the count of 4-unit steps: white at z = 0, red at 4, white at 8.
      const Vector4 c = static_cast<int>(z / 4.f) % 2 ? Vector4(0.95f, 0.2f, 0.2f, 1.f)
                                                      : Vector4(1.f, 1.f, 1.f, 1.f);
      for (int side = -1; side <= 1; side += 2) {
        MeshBuilder::AddBox(
            *mesh,
            MeshBuilder::Placement(Vector3(static_cast<float>(side) * (w - 0.1f), 0.03f, z + 2.f),
                                   Vector3(0.2f, 0.08f, 4.f)),
            c);
      }
    }
  }
  for (const FloorPart& part : piece.parts) {
    // Everything drawn here is fixed in the piece's space, so positions and rotations are baked
    // into the vertices.
    switch (part.kind) {
      case FloorPartKind::Box:
        MeshBuilder::AddBox(*mesh, MeshBuilder::Placement(part.position, part.size, part.rotation),
                            part.color);
        break;
      case FloorPartKind::StopZone:
        MeshBuilder::AddBox(*mesh, MeshBuilder::Placement(part.position, part.size, part.rotation),
                            part.color);
        break;
      case FloorPartKind::Hurdle:
        AddHurdle(*mesh, part);
        break;
      // Just the supports, which stand still; the sails and the plate are separate meshes from
      // MakePrefab because they belong to objects of their own.
      case FloorPartKind::Windmill:
      case FloorPartKind::Prop:
        // Posts down to the floor at both edges (windmill) or one pole (sign).
        if (part.kind == FloorPartKind::Windmill) {
          for (int side = -1; side <= 1; side += 2) {
            MeshBuilder::AddBox(
                *mesh,
                MeshBuilder::Placement(Vector3(static_cast<float>(side) * (w + 0.2f),
                                               part.position.y * 0.5f, part.position.z),
                                       Vector3(0.3f, part.position.y, 0.3f)),
                Vector4(0.35f, 0.35f, 0.4f, 1.f));
          }
        } else {
          // Runs from 1 below the floor up to the centre of the plate.
          MeshBuilder::AddCylinder(
              *mesh,
              MeshBuilder::Placement(
                  Vector3(part.position.x, part.position.y * 0.5f - 0.5f, part.position.z),
                  Vector3(0.15f, part.position.y + 1.f, 0.15f)),
              Vector4(0.5f, 0.5f, 0.55f, 1.f), 8);
        }
        break;
      // The remaining kinds get their mesh in MakePrefab, except the end wall, which is not drawn
      // at all.
      default:
        break;
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Position and rotation go on the object, so colliders and meshes below it are given in the part's
// own space, centred on 0. The size is not applied as a scale; callers hand it to the collider.
GameObject* Part(const char* name, const FloorPart& part, engine::Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition(part.position);
  o->transform()->SetLocalEulerAngles(part.rotation);
  return o;
}

// Returns the collider so that a caller can still shift it, as the speed-up pad does.
engine::BoxCollider* Trigger(GameObject* o, const Vector3& size) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return box;
}

// Creates the objects of one instance of the piece under `root`. `partMeshes` runs parallel to
// `piece.parts`; its entries are null for boxes, hurdles, stop zones and end walls, and those
// cases must not use them.
void BuildPiece(GameObject& root, const FloorPiece& piece, const engine::MeshPtr& look,
                const std::vector<engine::MeshPtr>& partMeshes) {
  Visual("Look", look, root.transform());
  engine::Transform* parent = root.transform();
  if (piece.base) {
    // Same box as the slab drawn by StaticMesh, with its top at y = 0; change both together.
    GameObject* slab = GameObject::Create("Slab", parent);
    slab->transform()->SetLocalPosition(Vector3(0, -0.5f, piece.length * 0.5f));
    slab->AddComponent<engine::BoxCollider>()->SetSize(
        Vector3(2.f * FloorPieces::kLaneHalfWidth, 1.f, piece.length));
  }
  for (size_t i = 0; i < piece.parts.size(); ++i) {
    const FloorPart& part = piece.parts[i];
    switch (part.kind) {
      case FloorPartKind::Box:
      case FloorPartKind::Hurdle: {
        // Collider only: the box or hurdle is already part of the "Look" mesh. A hurdle's bands,
        // lip and shadow are thus paint without collision.
        Part("Box", part, parent)->AddComponent<engine::BoxCollider>()->SetSize(part.size);
        break;
      }
      case FloorPartKind::Roof: {
        GameObject* roof = Part("Roof", part, parent);
        roof->AddComponent<engine::BoxCollider>()->SetSize(part.size);
        // This `look` is the roof's own object and hides the parameter of the same name, which is
        // the mesh of the whole piece. RoofCutaway receives it to cut the roof's drawing away
        // while the collider stays on the parent.
        GameObject* look = engine::TrackProps::Place("Look", partMeshes[i], roof->transform());
        roof->AddComponent<RoofCutaway>(part.size, look);
        break;
      }
      case FloorPartKind::Sign: {
        // Its own object standing on the floor, so that the race can move it to the outer side
        // of either lane.
        GameObject* sign = engine::TrackProps::Place(WheelScaleGameMgr::kSignName, partMeshes[i],
                                                     parent);
        // Height 0, because AddSign already built the panel's height into the mesh; using
        // position.y here as well would lift the sign twice.
        sign->transform()->SetLocalPosition(Vector3(part.position.x, 0.f, part.position.z));
        break;
      }
      case FloorPartKind::Ball: {
        GameObject* ball = Part("Ball", part, parent);
        ball->SetTag(WheelScaleGameMgr::kBallTag);
        // The collider takes its radius from x alone while the mesh is scaled on all three axes,
        // so the two match for a ball of equal sizes: 4 by 4 by 4 gives radius 2.
        ball->AddComponent<engine::SphereCollider>()->SetRadius(part.size.x * 0.5f);
        ball->AddComponent<engine::Rigidbody>()->SetMass(kBallMass);
        engine::TrackProps::Place("Look", partMeshes[i], ball->transform());
        break;
      }
      case FloorPartKind::StopZone: {
        GameObject* zone = Part("StopZone", part, parent);
        zone->SetTag(ItemCollider::kStopZoneTag);
        Trigger(zone, part.size);
        break;
      }
      case FloorPartKind::Speedup: {
        GameObject* pad = Part("Speedup", part, parent);
        pad->SetTag(ItemCollider::kSpeedupTag);
        // The trigger ignores the pad's own height: it is 2 high and raised by 1, so it covers the
        // space from the pad's origin to 2 above it, where a car passes.
        Trigger(pad, Vector3(part.size.x, 2.f, part.size.z))->SetCenter(Vector3(0, 1.f, 0));
        engine::TrackProps::Place("Look", partMeshes[i], pad->transform());
        break;
      }
      case FloorPartKind::Windmill: {
        GameObject* mill = Part("Windmill", part, parent);
        mill->SetTag(ItemCollider::kWindmillTag);
        auto* sphere = mill->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(part.size.y * 0.5f);
        sphere->SetIsTrigger(true);
        engine::TrackProps::Place("Look", partMeshes[i], mill->transform());
        break;
      }
      case FloorPartKind::Prop: {
        GameObject* prop = Part("Prop", part, parent);
        // The component sits on the parent of the plate's mesh; the pole is in the static mesh and
        // so takes no part in what happens to this object.
        prop->AddComponent<PropRotateCtrl>();
        engine::TrackProps::Place("Look", partMeshes[i], prop->transform());
        break;
      }
      case FloorPartKind::Wall: {
        // Bricks across the lane, held (kinematic) until the race lets them fall.
        const Vector3 brick(part.size.x / kBrickColumns, part.size.y / kBrickRows, part.size.z);
        for (int row = 0; row < kBrickRows; ++row) {
          for (int col = 0; col < kBrickColumns; ++col) {
            GameObject* b = GameObject::Create("Brick", parent);
            // The centre of a brick, counted from the wall's lower left corner. In a wall 8 wide
            // the bricks are 2 wide and their centres lie at -3, -1, 1 and 3 from the wall's
            // middle.
            b->transform()->SetLocalPosition(
                part.position +
                Vector3((static_cast<float>(col) + 0.5f) * brick.x - 0.5f * part.size.x,
                        (static_cast<float>(row) + 0.5f) * brick.y - 0.5f * part.size.y, 0.f));
            // Slightly smaller than the drawn brick, so neighbours start with a gap (0.04 between
            // bricks 2 wide) and not in contact.
            b->AddComponent<engine::BoxCollider>()->SetSize(brick * 0.98f);
            auto* body = b->AddComponent<engine::Rigidbody>();
            body->SetMass(kBrickMass);
            body->SetIsKinematic(true);
            engine::TrackProps::Place("Look", partMeshes[i], b->transform());
          }
        }
        break;
      }
      case FloorPartKind::EndWall: {
        GameObject* wall = Part("EndWall", part, parent);
        // In spite of its name it stops nothing: it is a trigger, recognised by its tag.
        wall->SetTag(ItemCollider::kEndWallTag);
        Trigger(wall, part.size);
        break;
      }
      case FloorPartKind::EndRoad: {
        GameObject* end = Part("EndRoad", part, parent);
        end->SetTag(ItemCollider::kEndRoadTag);
        Trigger(end, part.size);
        // The green mark lights up when a car gets here.
        GameObject* canvas = GameObject::Create("Canvas", parent);
        GameObject* green =
            engine::TrackProps::Place("imgGreen", partMeshes[i], canvas->transform());
        // The mark hangs under the piece and not under the EndRoad object, so it needs the z
        // itself. x and y stay 0 because its mesh spans the lane from the floor up.
        green->transform()->SetLocalPosition(Vector3(0, 0, part.position.z));
        green->SetActive(false);
        break;
      }
    }
  }
}

}  // namespace

std::optional<FloorPieces> FloorPieces::Load(std::string* error) {
  std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
  if (!file) return std::nullopt;
  return Read(*file, error);
}

// Returns a set only if every check passed; otherwise the file's error is copied to `error`, which
// may be null.
std::optional<FloorPieces> FloorPieces::Read(const minigames::LevelFile& file, std::string* error) {
  FloorPieces set;
  const LevelNode root = file.root();
  for (const LevelNode& node : root.Array("pieces", kMinPieces, kMaxPieces)) {
    FloorPiece piece;
    ReadPiece(node, piece, false);
    set.pieces.push_back(std::move(piece));
  }
  ReadPiece(root.Object("end"), set.end, true);
  bool hasEndWall = false;
  for (const FloorPart& part : set.end.parts) hasEndWall |= part.kind == FloorPartKind::EndWall;
  // Asked only while the file is still good: after an earlier failure the parts may be incomplete,
  // and a missing end wall would be a mere consequence of it.
  if (file.ok() && !hasEndWall) root.Object("end").Fail("an \"endwall\" among its parts");
  if (!file.ok()) {
    if (error) *error = file.error();
    return std::nullopt;
  }
  return set;
}

// The meshes are built once, here, and shared by every instance made from the prefab; BuildPiece
// creates only objects and components.
engine::Prefab FloorPieces::MakePrefab(const FloorPiece& piece) {
  const engine::MeshPtr look = StaticMesh(piece);
  std::vector<engine::MeshPtr> partMeshes(piece.parts.size());
  for (size_t i = 0; i < piece.parts.size(); ++i) {
    const FloorPart& part = piece.parts[i];
    switch (part.kind) {
      case FloorPartKind::Ball:
        partMeshes[i] = std::make_shared<engine::Mesh>();
        MeshBuilder::AddSphere(*partMeshes[i], MeshBuilder::Placement(Vector3(0), part.size),
                               part.color, 6, 10, true);
        partMeshes[i]->MarkChanged();
        break;
      case FloorPartKind::Speedup:
        partMeshes[i] = SpeedPadMesh(part);
        break;
      case FloorPartKind::Sign: {
        // Drops x and z, which BuildPiece sets on the sign's object instead, and keeps the height
        // for the mesh.
        FloorPart standing = part;
        standing.position = Vector3(0.f, part.position.y, 0.f);
        partMeshes[i] = std::make_shared<engine::Mesh>();
        AddSign(*partMeshes[i], standing);
        partMeshes[i]->MarkChanged();
        break;
      }
      case FloorPartKind::Roof:
        // Drawn on its own so that it can be cut away; a darker underside shows it is overhead.
        partMeshes[i] = std::make_shared<engine::Mesh>();
        MeshBuilder::AddBox(*partMeshes[i], MeshBuilder::Placement(Vector3(0), part.size),
                            part.color);
        MeshBuilder::AddBox(*partMeshes[i],
                            MeshBuilder::Placement(Vector3(0, -0.5f * part.size.y - 0.01f, 0),
                                                   Vector3(part.size.x, 0.02f, part.size.z)),
                            Vector4(part.color.x * 0.5f, part.color.y * 0.5f, part.color.z * 0.5f, 1.f));
        partMeshes[i]->MarkChanged();
        break;
      case FloorPartKind::Windmill:
        partMeshes[i] = WindmillMesh(part);
        break;
      case FloorPartKind::Prop:
        partMeshes[i] = PropMesh(part);
        break;
      case FloorPartKind::EndRoad:
        partMeshes[i] = GreenMarkMesh(part);
        break;
      case FloorPartKind::Wall: {
        partMeshes[i] = std::make_shared<engine::Mesh>();
        const Vector3 brick(part.size.x / kBrickColumns, part.size.y / kBrickRows, part.size.z);
        // One brick around the origin, shared by all 16 bricks of the wall.
        MeshBuilder::AddBox(*partMeshes[i], MeshBuilder::Placement(Vector3(0), brick), part.color);
        partMeshes[i]->MarkChanged();
        break;
      }
      default:
        break;
    }
  }
  engine::Prefab prefab;
  prefab.name = piece.name;
  // Captured by value: the prefab keeps its own copy of the piece and shared ownership of the
  // meshes, so it stays usable after the FloorPieces set is gone.
  prefab.build = [piece, look, partMeshes](GameObject& root) {
    BuildPiece(root, piece, look, partMeshes);
  };
  return prefab;
}

// One prefab per entry of `pieces`, in the same order, so an index is good for both. The end piece
// is not among them; it has to go through MakePrefab separately.
std::vector<engine::Prefab> FloorPieces::Prefabs() const {
  std::vector<engine::Prefab> out;
  out.reserve(pieces.size());
  for (const FloorPiece& piece : pieces) out.push_back(MakePrefab(piece));
  return out;
}

}  // namespace WheelScale
