/*
 * Makes everything the drift race shows or collides with from code: roads with their triggers,
 * cars, skid marks and particle effects, each wrapped in a prefab whose build function fills an
 * empty root object. A road starts as a RoadPlan, becomes a RoadGeometry, then a set of meshes
 * made on first use, and BuildRoad hangs those meshes on each copy along with fresh colliders,
 * checkpoints, corner triggers, waypoints and starting slots. Car and skid mark prefabs go into
 * the registry by name, while roads and effects are returned to the caller. The corner triggers
 * and the ground layer set up here are what CarController's drift and ground check depend on, so
 * their values must stay in step with it.
 */
#include "minigames/drift/drift_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/racing/vehicle_ai.h"
#include "engine/physics/racing/vehicle_information.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/road_mesh_builder.h"
#include "engine/render/track_props.h"
#include "engine/render/trail_renderer.h"
#include "minigames/drift/ai_trigger.h"
#include "minigames/drift/btn_reduce_trigger.h"
#include "minigames/drift/car_behaviour.h"
#include "minigames/drift/car_controller.h"
#include "minigames/drift/change_car_dir.h"
#include "minigames/drift/level_item.h"
#include "minigames/drift/road_item.h"
#include "minigames/common/mini_game_host.h"

namespace gameDirft {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::TrackProps;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Added on both sides of the plan's width wherever the deck, the ground boxes and the triggers are
// sized, so a road 10 wide has a half width of 5.7 and a car can still stand on the kerbs.
constexpr float kKerbWidth = 0.7f;
constexpr float kTriggerHeight = 4.f;
// Trigger boxes are 1.2 deep, so a corner's box reaches 0.6 past its centre and the tip's begins
// at 1.5 - 0.6 = 0.9. The car therefore meets the corner first, and its side and heading are known
// when the tip appears.
constexpr float kTipAfterTrigger = 1.5f;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x1c78c5 gives 28/255, 120/255 and
// 197/255, about 0.11, 0.47 and 0.77.
Vector4 Hex(uint32_t rgb) {
  return Vector4(((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, 1.f);
}

// Rows are filled by position, so their order must match the fields of DriftTheme. The number of
// rows also drives the wrap in Theme, so adding one changes which theme a plan with a larger index
// gets.
const DriftTheme kThemes[] = {
    // sky, water, deck, deck shade, island, sand, asphalt
    {Hex(0x8fd3ff), Hex(0x1c78c5), Hex(0xf2d49b), Hex(0xc99a5b), Hex(0x6fcf4f), Hex(0xf5e0a8), Hex(0x5d6470)},  // bay
    {Hex(0xffc98f), Hex(0x1b66b5), Hex(0xe8b98a), Hex(0xb07850), Hex(0xe0a43c), Hex(0xf0d29a), Hex(0x585e6a)},  // sunset
    {Hex(0xbfe8ff), Hex(0x3984be), Hex(0xe9f3fa), Hex(0xa9c4d8), Hex(0xf4fbff), Hex(0xdce9f2), Hex(0x56606e)},  // ice
    {Hex(0xa9f0d8), Hex(0x12828e), Hex(0xd8c08c), Hex(0x9c8352), Hex(0x3fbf6a), Hex(0xeadba4), Hex(0x5a6169)},  // lagoon
    {Hex(0xd9b8ff), Hex(0x3f44b5), Hex(0xc9b3e8), Hex(0x8a72b8), Hex(0xff8fc8), Hex(0xf2d9ef), Hex(0x4f5566)},  // candy
    {Hex(0xffe3a3), Hex(0x2573aa), Hex(0xe6c47a), Hex(0xa8823e), Hex(0xc4d64f), Hex(0xf4e1a0), Hex(0x616570)},  // desert
    {Hex(0x7fb0ff), Hex(0x1944aa), Hex(0xb8c4d6), Hex(0x76839a), Hex(0x4fae6a), Hex(0xd0d8e2), Hex(0x4a505c)},  // dusk
    {Hex(0xff9f8f), Hex(0x125b9c), Hex(0xe0a080), Hex(0x9c5c44), Hex(0xff7a3c), Hex(0xf4c8a8), Hex(0x555a66)},  // volcano
};

GameObject* Part(const std::string& name, MeshPtr mesh, engine::Transform* parent) {
  return TrackProps::Place(name, std::move(mesh), parent);
}

// Right-hand side of the line at each sample, flattened (right = up x forward).
std::vector<Vector3> Sides(const std::vector<Vector3>& p) {
  // The direction at a sample runs from its previous neighbour to its next one, which averages the
  // two segments and lets adjoining quads share an edge; the ends use their single neighbour.
  // Dropping the height keeps the sides level. Heading +z gives a side of +x. Neighbouring samples
  // must differ on the ground plane, or there is no direction to take.
  std::vector<Vector3> sides(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    Vector3 d = p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1];
    d.y = 0.f;
    sides[i] = engine::Normalized(glm::cross(Vector3(0, 1, 0), engine::Normalized(d)));
  }
  return sides;
}

// The deck under the asphalt: its two sides down to kDeckDepth and its underside, flat shaded,
// light at the top and shaded below.
MeshPtr Deck(const std::vector<Vector3>& line, float half, const DriftTheme& theme) {
  auto mesh = std::make_shared<engine::Mesh>();
  const std::vector<Vector3> sides = Sides(line);
  const Vector3 down(0.f, -DriftLook::kDeckDepth, 0.f);
  // Keeps the deck's edge just under the asphalt, which is lifted by 0.02; the middle of the lip
  // uses twice this offset and lies lower still. At equal heights the two surfaces would flicker
  // through each other.
  const Vector3 top(0.f, -0.01f, 0.f);
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector3 l0 = line[i] - sides[i] * half + top, l1 = line[i + 1] - sides[i + 1] * half + top;
    const Vector3 r0 = line[i] + sides[i] * half + top, r1 = line[i + 1] + sides[i + 1] * half + top;
    // The integer division groups three segments into a band: segments 0 to 2 get the shaded mix,
    // 3 to 5 the plain colour, and so on. With samples about 1 apart, a band is about 3 long.
    const Vector4 band = (i / 3) % 2 ? theme.deck : glm::mix(theme.deck, theme.deckShade, 0.25f);
    // Each quad here lists its corners clockwise as seen from outside the deck. Changing the order
    // of one turns its face inwards.
    MeshBuilder::AddQuad(*mesh, l1, l0, l0 + down, l1 + down, band);
    MeshBuilder::AddQuad(*mesh, r0, r1, r1 + down, r0 + down, band);
    MeshBuilder::AddQuad(*mesh, l0 + down, r0 + down, r1 + down, l1 + down, theme.deckShade);
    // A top lip of the deck colour on both sides, under the kerbs.
    MeshBuilder::AddQuad(*mesh, l0, l1, line[i + 1] + top * 2.f, line[i] + top * 2.f, theme.deck);
    MeshBuilder::AddQuad(*mesh, line[i] + top * 2.f, line[i + 1] + top * 2.f, r1, r0, theme.deck);
  }
  mesh->MarkChanged();
  return mesh;
}

// The road's top for the physics: one flat box per straight run of the centre line and short
// overlapping ones round the bends. Boxes, not a triangle ribbon: a car sliding over a ribbon
// catches on its inner edges and is kicked sideways.
void GroundBoxes(GameObject& object, const std::vector<Vector3>& line, float half) {
  // The car's own box is frictionless too, so contact with the road neither slows nor turns it;
  // its motion comes from the velocity CarController sets and from the body's drag.
  engine::PhysicsMaterial slick;
  slick.friction = 0.f;
  constexpr float kThickness = 1.f, kOverlap = 0.5f;
  // A piece of a bend spans this much turn; its box is lengthened so that its outer corners
  // meet the next piece's.
  const float kMaxTurn = std::cos(glm::radians(23.f));
  // Grows a piece from `from` while each following segment stays within 23 degrees of the piece's
  // first one. The limit is stored as a cosine, about 0.92, so a larger dot product means less
  // turn. On a bend of 6 degrees per segment, the segments at 0, 6, 12 and 18 degrees join and the
  // one at 24 starts the next piece.
  size_t from = 0;
  int count = 0;
  while (from + 1 < line.size()) {
    const Vector3 dir = engine::Normalized(line[from + 1] - line[from]);
    size_t to = from + 1;
    while (to + 1 < line.size() && glm::dot(engine::Normalized(line[to + 1] - line[to]), dir) > kMaxTurn) ++to;
    const Vector3 a = line[from], b = line[to];
    const Vector3 last = engine::Normalized(line[to] - line[to - 1]);
    // Rounding can push the dot product of two equal directions slightly above 1, where acos
    // returns NaN, hence the clamp.
    const float turn = std::acos(std::clamp(glm::dot(dir, last), -1.f, 1.f));
    GameObject* piece = GameObject::Create("Ground" + std::to_string(count++), object.transform());
    piece->SetLayer(object.layer());
    // The box is centred on its position, so it is lowered by half its thickness to bring its top
    // face level with the centre line.
    piece->transform()->SetPosition((a + b) * 0.5f - Vector3(0.f, kThickness * 0.5f, 0.f));
    piece->transform()->SetRotation(engine::Euler(0.f, RoadGeometry::YawOf(b - a), 0.f));
    auto* box = piece->AddComponent<engine::BoxCollider>();
    // The chord alone would leave wedge-shaped gaps on the outside of a bend. With a half width of
    // 5.7 and a turn of 18 degrees, the tangent term adds about 2.0 and the overlap 0.5; on a
    // straight the small 0.02 angle still adds about 0.23.
    box->SetSize({half * 2.f, kThickness, engine::Distance(a, b) + kOverlap + 2.f * half * std::tan(turn * 0.5f + 0.02f)});
    box->SetMaterial(slick);
    // The next piece starts on the sample where this one ended, so no stretch of the line is left
    // without ground.
    from = to;
  }
}

// A flat arrow on the road along `dir`, `across` being the road's forward (its width axis).
void AddArrow(engine::Mesh& m, Vector3 centre, Vector3 dir, Vector3 across, float length, const Vector4& color) {
  // The parts scale with the length: an arrow of 2.4 has a shaft 1.32 long and about 0.77 wide,
  // and a head 1.08 long and about 1.82 wide at its base.
  const float shaft = length * 0.55f, shaftHalf = length * 0.16f, headHalf = length * 0.38f;
  const Vector3 tail = centre - dir * (length * 0.5f), neck = tail + dir * shaft, tip = centre + dir * (length * 0.5f);
  // Clockwise seen from above, whichever way the arrow points.
  const bool flip = glm::cross(dir, across).y > 0.f;
  // With `across` along +z, a right-hand arrow along +x gives a cross product of y = -1 and keeps
  // the order. A left-hand one gives +1 and has its corners listed backwards, so both face up.
  auto quad = [&](Vector3 p, Vector3 q, Vector3 r, Vector3 t) {
    if (flip) {
      MeshBuilder::AddQuad(m, t, r, q, p, color);
    } else {
      MeshBuilder::AddQuad(m, p, q, r, t, color);
    }
  };
  quad(tail - across * shaftHalf, tail + across * shaftHalf, neck + across * shaftHalf, neck - across * shaftHalf);
  // The head as a triangle; its first two corners differ so its face has a normal.
  if (flip) {
    MeshBuilder::AddQuad(m, tip, neck + across * headHalf, neck - across * headHalf, neck - across * headHalf, color);
  } else {
    MeshBuilder::AddQuad(m, neck - across * headHalf, neck + across * headHalf, tip, tip, color);
  }
}

// Arrows painted on the asphalt from a corner's trigger on, pointing the way it turns: the
// stretch where a tap arms the corner's drift.
void AddChevrons(engine::Mesh& m, const RoadCorner& corner, float width) {
  // The arrows are laid out in the frame of the road leading into the corner: rows advance along
  // `fwd` and each row spreads along `right`, while `dir` alone depends on the corner's side.
  const engine::Quaternion q = engine::Euler(0.f, corner.yawIn, 0.f);
  const Vector3 fwd = q * Vector3(0, 0, 1), right = q * Vector3(1, 0, 0);
  const Vector3 dir = corner.side == CarMoveDir::Right ? right : -right;
  const Vector4 yellow(1.f, 0.86f, 0.15f, 1.f);
  // Rows 3 apart up to the rounding, at least two.
  const float zone = std::max(corner.arm - RoadGeometry::TurnInDistance(0.f, corner.turn), 4.f);
  // The quotient is truncated and then clamped: a zone of 4 gives 1 and is raised to 2 rows, 14
  // gives 4 rows, and from 24 on it stays at 8.
  const int rows = std::clamp(static_cast<int>(zone / 3.f), 2, 8);
  for (int row = 0; row < rows; ++row) {
    // Rows start 0.6 past the trigger's centre, the front face of its 1.2 deep box. The height of
    // 0.045 keeps the paint above the asphalt at 0.02 and the start line at 0.04.
    const Vector3 base = corner.trigger + fwd * (0.6f + row * 3.f) + Vector3(0, 0.045f, 0);
    // Puts three arrows in a row at -0.3, 0 and 0.3 of the width. On a road 10 wide that is -3, 0
    // and 3, leaving 0.6 between arrows 2.4 long.
    for (int k = -1; k <= 1; ++k) AddArrow(m, base + right * (k * width * 0.3f), dir, fwd, 2.4f, yellow);
  }
}

// Islands with sand rims and trees, kept clear of the road, so the water reads as water.
void AddIslands(engine::Mesh& m, const std::vector<Vector3>& line, float half, const DriftTheme& theme,
                int seed) {
  // The bounds start inverted, so the first sample sets both; `line` must not be empty, or the
  // ranges drawn from them below make no sense.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& p : line) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Seeding from the road's index gives a road the same islands whenever its meshes are made.
  // Rejected attempts use up random numbers too, so changing a range or the clearance moves the
  // islands that follow.
  engine::Random random(static_cast<uint32_t>(1000 + seed));
  // Bigger roads ask for more islands: bounds of 60 by 180 give 20 + 240 / 12 = 40. The loop stops
  // after 12 attempts per wanted island, so a crowded layout ends with fewer instead of looping
  // on.
  const int wanted = 20 + static_cast<int>((hi.z - lo.z + hi.x - lo.x) / 12.f);
  int placed = 0;
  for (int attempt = 0; attempt < wanted * 12 && placed < wanted; ++attempt) {
    const float radius = random.NextRange(3.f, 8.f);
    const Vector3 at(random.NextRange(lo.x - 45.f, hi.x + 45.f), 0.f, random.NextRange(lo.z - 30.f, hi.z + 50.f));
    bool clear = true;
    // Testing every third sample is enough because samples are about 1 apart: a skipped point is
    // at most about 2 from a tested one, and the extra 3 of clearance covers that along with the
    // sand rim of 0.8. With a half width of 5.7, an island of radius 5 must lie more than 13.7
    // away. Islands are not tested against each other and may merge.
    for (size_t i = 0; i < line.size() && clear; i += 3) {
      const Vector3 d = line[i] - at;
      clear = std::sqrt(d.x * d.x + d.z * d.z) > half + radius + 3.f;
    }
    if (!clear) continue;
    ++placed;
    const float water = DriftLook::kWaterLevel;
    // The sand disc is 1.6 wider than the green one and ends at 0.8 above the water. The green
    // disc ends at 1.2, which is the height the trees stand on, so these offsets have to change
    // together.
    MeshBuilder::AddCylinder(m, MeshBuilder::Placement(at + Vector3(0, water + 0.4f, 0),
                                                       Vector3(radius * 2.f + 1.6f, 0.8f, radius * 2.f + 1.6f)),
                             theme.sand, 14);
    MeshBuilder::AddCylinder(m, MeshBuilder::Placement(at + Vector3(0, water + 0.9f, 0),
                                                       Vector3(radius * 2.f, 0.6f, radius * 2.f)),
                             theme.island, 14);
    // Radii from 3 to 8 give two trees below 6 and three from 6 up. Their distance from the middle
    // stops at 0.6 of the radius, which keeps the trunks off the sand.
    const int trees = 1 + static_cast<int>(radius / 3.f);
    for (int t = 0; t < trees; ++t) {
      const float a = random.NextRange(0.f, 6.283f);
      const float r = random.NextRange(0.f, radius * 0.6f);
      TrackProps::AddTree(m, at + Vector3(std::cos(a) * r, water + 1.2f, std::sin(a) * r),
                          random.NextRange(1.f, 1.6f));
    }
  }
}

void AddPost(engine::Mesh& m, Vector3 at, float height, const Vector4& color) {
  // The box runs from 2 below `at` up to `height` above it: its centre is at height / 2 - 1 and
  // its half height is height / 2 + 1. The buried part hides the foot.
  MeshBuilder::AddBox(m, MeshBuilder::Placement(at + Vector3(0, height * 0.5f - 1.f, 0), Vector3(0.5f, height + 2.f, 0.5f)), color);
}

// The costly results for one road, shared by all its copies. The collision line is kept with the
// meshes because every copy makes its own ground boxes from it without sampling the road again.
struct RoadMeshes {
  MeshPtr surface, deck, props, water, startLine, finishLine;
  std::vector<Vector3> collisionLine;
};

RoadMeshes MakeMeshes(const RoadPlan& plan, const RoadGeometry& geometry, int index) {
  RoadMeshes out;
  const DriftTheme& theme = DriftLook::Theme(plan.theme);
  // The visible surface is sampled every 0.5 for smooth bends. The deck, physics, piers and shadow
  // use the coarser line below, which halves their quads and is what the sample counts in Deck,
  // AddIslands and the pier loop assume.
  const std::vector<Vector3> line = engine::RoadMeshBuilder::Resample(geometry.centre(), false, 0.5f);
  engine::RoadStyle style;
  style.width = plan.width;
  style.kerbWidth = kKerbWidth;
  style.asphalt = theme.asphalt;
  style.lift = 0.02f;
  out.surface = engine::RoadMeshBuilder::Build(line, false, style);
  // Half the full road including its kerbs. BuildRoad computes the same value for the ground
  // boxes, so both must change together or cars would drive on air or fall through visible road.
  const float half = plan.width * 0.5f + kKerbWidth;
  const std::vector<Vector3> coarse = engine::RoadMeshBuilder::Resample(geometry.centre(), false, 1.f);
  out.deck = Deck(coarse, half, theme);
  out.collisionLine = coarse;

  auto props = std::make_shared<engine::Mesh>();
  for (const RoadCorner& corner : geometry.corners()) AddChevrons(*props, corner, plan.width);
  // Gantries over the start and the finish.
  const Vector3 startFwd = engine::Euler(0.f, geometry.startYaw(), 0.f) * Vector3(0, 0, 1);
  TrackProps::AddGantry(*props, TrackProps::FrameAlong(geometry.start(), glm::cross(Vector3(0, 1, 0), startFwd)),
                        plan.width + 2.f);
  // The finish is the last checkpoint, so a geometry needs at least one checkpoint here, with a
  // yaw to match.
  const Vector3 finish = geometry.checkpoints().back();
  const Vector3 finishFwd = engine::Euler(0.f, geometry.checkpointYaws().back(), 0.f) * Vector3(0, 0, 1);
  TrackProps::AddGantry(*props, TrackProps::FrameAlong(finish, glm::cross(Vector3(0, 1, 0), finishFwd)),
                        plan.width + 2.f);
  // Piers under the deck every so often, down into the water.
  for (size_t i = 0; i < coarse.size(); i += 14) {
    // The post's base is 0.5 under the water level and its height works out so that its top ends
    // 0.5 above the deck's underside. The water level and deck depth cancel out, so the pier still
    // meets the deck when either constant changes.
    AddPost(*props, coarse[i] + Vector3(0, DriftLook::kWaterLevel - 0.5f, 0), -DriftLook::kWaterLevel - DriftLook::kDeckDepth + 1.f,
            theme.deckShade);
  }
  AddIslands(*props, coarse, half, theme, index);
  props->MarkChanged();
  out.props = props;

  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& p : coarse) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vector3 middle = (lo + hi) * 0.5f;
  // The square takes the longer side of the bounds plus 400, so water reaches at least 200 past
  // the road in every direction. Bounds of 60 by 180 give a square of 580.
  const float size = std::max(hi.x - lo.x, hi.z - lo.z) + 400.f;
  auto water = std::make_shared<engine::Mesh>();
  // The slab is 1 thick and centred 0.5 below the water level, so its top face lies exactly on
  // that level.
  MeshBuilder::AddBox(*water, MeshBuilder::Placement(Vector3(middle.x, DriftLook::kWaterLevel - 0.5f, middle.z), Vector3(size, 1.f, size)),
                      theme.water);
  // Light ripples scattered over the water, so it reads as water and shows the speed.
  engine::Random ripples(static_cast<uint32_t>(77 + index));
  const Vector4 foam = glm::mix(theme.water, Vector4(1.f), 0.35f);
  for (int i = 0; i < 900; ++i) {
    // Ripples sit 0.02 above the water and the deck's shadow 0.01, so foam stays visible across
    // the shadow and neither flickers against the slab.
    const Vector3 at(ripples.NextRange(lo.x - 60.f, hi.x + 60.f), DriftLook::kWaterLevel + 0.02f,
                     ripples.NextRange(lo.z - 60.f, hi.z + 60.f));
    const float length = ripples.NextRange(1.5f, 4.f);
    MeshBuilder::AddBox(*water, MeshBuilder::Placement(at, Vector3(length, 0.02f, 0.25f)), foam);
  }
  // The deck's shadow on the water, offset away from the sun.
  const Vector4 shade = glm::mix(theme.water, Vector4(0.f, 0.f, 0.1f, 1.f), 0.3f);
  const std::vector<Vector3> shadowSides = Sides(coarse);
  for (size_t i = 0; i + 1 < coarse.size(); ++i) {
    const Vector3 off(2.5f, DriftLook::kWaterLevel + 0.01f, -3.f);
    const Vector3 a = coarse[i] + off, b = coarse[i + 1] + off;
    const Vector3 sa = shadowSides[i] * half, sb = shadowSides[i + 1] * half;
    // The line's own height is ignored and the corners are pinned to `off.y`, so the shadow stays
    // flat on the water whatever the height of the road.
    MeshBuilder::AddQuad(*water, Vector3(a.x, off.y, a.z) - sa, Vector3(b.x, off.y, b.z) - sb,
                         Vector3(b.x, off.y, b.z) + sb, Vector3(a.x, off.y, a.z) + sa, shade);
  }
  water->MarkChanged();
  out.water = water;
  out.startLine = engine::RoadMeshBuilder::StartLine(geometry.start(), startFwd, plan.width, 8, 2, 0.04f);
  out.finishLine = engine::RoadMeshBuilder::StartLine(finish, finishFwd, plan.width, 10, 3, 0.04f);
  return out;
}

// Takes a point on the road and makes a trigger box standing on it: the object is raised by half
// the box's height, so a box 4 high covers 0 to 4 and not -2 to 2. Children placed relative to it
// must allow for that raise. An empty tag leaves the object's tag untouched.
GameObject* Trigger(const std::string& name, engine::Transform* parent, Vector3 at, float yaw, Vector3 size,
                    const std::string& tag = "") {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition(at + Vector3(0, size.y * 0.5f, 0));
  o->transform()->SetRotation(engine::Euler(0.f, yaw, 0.f));
  if (!tag.empty()) o->SetTag(tag);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return o;
}

// A pad's plate on the road: arrows for a boost, stripes for a slowdown.
MeshPtr PadMesh(RoadThing::Kind kind, bool used) {
  // Pads of one kind and state share a mesh across all roads. The key gives each kind two
  // neighbouring numbers, the even one for ready and the odd one for used. A std::map keeps
  // references valid, so `slot` can be filled at the end.
  static std::map<int, MeshPtr> cache;
  MeshPtr& slot = cache[static_cast<int>(kind) * 2 + (used ? 1 : 0)];
  if (slot) return slot;
  auto m = std::make_shared<engine::Mesh>();
  const float y = 0.05f;
  if (kind == RoadThing::Kind::SpeedBoost) {
    MeshBuilder::AddBox(*m, MeshBuilder::Placement({0, y * 0.5f, 0}, {3.f, y, 3.6f}), {0.1f, 0.75f, 1.f, 1.f});
    for (int k = 0; k < 2; ++k) {
      const float z = -0.7f + k * 1.3f;
      // Each chevron's arms rise from the sides to its tip ahead (a positive yaw turns the arm's
      // length from +x towards -z): the pad points the way the car drives.
      MeshBuilder::AddBox(*m, MeshBuilder::Placement({-0.55f, y + 0.01f, z}, {1.4f, 0.02f, 0.35f}, {0, -40.f, 0}),
                          {1.f, 0.95f, 0.3f, 1.f});
      MeshBuilder::AddBox(*m, MeshBuilder::Placement({0.55f, y + 0.01f, z}, {1.4f, 0.02f, 0.35f}, {0, 40.f, 0}),
                          {1.f, 0.95f, 0.3f, 1.f});
    }
  } else {
    // Of the slowing pads, BuildRoad's things ask for a used look just for btnReduce; its stripes
    // turn from orange to grey. A boost pad ignores `used`.
    const Vector4 warm = used ? Vector4(0.55f, 0.55f, 0.58f, 1.f) : Vector4(1.f, 0.42f, 0.1f, 1.f);
    MeshBuilder::AddBox(*m, MeshBuilder::Placement({0, y * 0.5f, 0}, {3.f, y, 3.f}), {0.15f, 0.15f, 0.18f, 1.f});
    for (int k = -2; k <= 2; ++k) {
      MeshBuilder::AddBox(*m, MeshBuilder::Placement({k * 0.6f, y + 0.01f, 0}, {0.3f, 0.02f, 3.f}, {0, 30.f, 0}), warm);
    }
    if (kind == RoadThing::Kind::btnReduce) {
      // Ready, the button stands from 0.07 to 0.37; used, it shrinks to 0.05 to 0.11, sitting on
      // the plate's top at 0.05 as if pressed in.
      MeshBuilder::AddCylinder(*m, MeshBuilder::Placement({0, used ? 0.08f : 0.22f, 0}, {1.2f, used ? 0.06f : 0.3f, 1.2f}),
                               used ? Vector4(0.4f, 0.4f, 0.42f, 1.f) : Vector4(0.95f, 0.15f, 0.15f, 1.f), 16);
    }
  }
  m->MarkChanged();
  slot = m;
  return slot;
}

MeshPtr BarrelMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    // Four bands of 0.3, alternating orange and white, stack from 0 to 1.2. The obstacle's box
    // collider has the same height and is centred at 0.6, so a change here needs one there.
    for (int k = 0; k < 4; ++k) {
      MeshBuilder::AddCylinder(*m, MeshBuilder::Placement({0, 0.15f + k * 0.3f, 0}, {1.f, 0.3f, 1.f}),
                               k % 2 ? Vector4(0.98f, 0.98f, 0.98f, 1.f) : Vector4(1.f, 0.35f, 0.08f, 1.f), 12);
    }
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

void AddThing(const RoadThing& thing, const RoadGeometry& geometry, engine::Transform* parent, int number) {
  float yaw = 0.f;
  // PlaceOf returns the point on the road and writes the yaw there through its second argument, so
  // a thing faces along the road at its spot.
  const Vector3 at = geometry.PlaceOf(thing, &yaw);
  const std::string n = std::to_string(number);
  switch (thing.kind) {
    case RoadThing::Kind::SpeedBoost: {
      // Boost and slowdown pads get a trigger box and a tag but no component of their own, so the
      // tag string is what tells them apart on contact.
      GameObject* pad = Trigger("SpeedBoost" + n, parent, at, yaw, {3.f, 2.f, 3.6f}, "SpeedBoost");
      GameObject* look = Part("Look", PadMesh(thing.kind, false), parent);
      look->transform()->SetPosition(at);
      look->transform()->SetRotation(engine::Euler(0.f, yaw, 0.f));
      look->transform()->SetParent(pad->transform());
      break;
    }
    case RoadThing::Kind::SpeedReduce: {
      GameObject* pad = Trigger("SpeedReduce" + n, parent, at, yaw, {3.f, 2.f, 3.f}, "SpeedReduce");
      GameObject* look = Part("Look", PadMesh(thing.kind, false), parent);
      look->transform()->SetPosition(at);
      look->transform()->SetRotation(engine::Euler(0.f, yaw, 0.f));
      look->transform()->SetParent(pad->transform());
      break;
    }
    case RoadThing::Kind::btnReduce: {
      GameObject* pad = Trigger("btnReduce" + n, parent, at, yaw, {3.f, 2.f, 3.f}, "btnReduce");
      auto* button = pad->AddComponent<BtnReduceTrigger>();
      GameObject* ready = Part("AddSpeed", PadMesh(thing.kind, false), pad->transform());
      GameObject* used = Part("ReduceSpeed", PadMesh(thing.kind, true), pad->transform());
      // SetPosition works in world space, so both plates lie on the road although their parent pad
      // is centred 1 above it. A local position of zero would leave them floating.
      for (GameObject* look : {ready, used}) {
        look->transform()->SetPosition(at);
        look->transform()->SetRotation(engine::Euler(0.f, yaw, 0.f));
      }
      // The orange, ready plate is the one held as m_goAddSpeed and the grey, pressed one as
      // m_goReduceSpeed, whatever the names suggest.
      button->m_goAddSpeed = ready;
      button->m_goReduceSpeed = used;
      break;
    }
    case RoadThing::Kind::Obstacle: {
      GameObject* barrel = Part("Obstacle" + n, BarrelMesh(), parent);
      barrel->SetTag("Obstacle");
      barrel->transform()->SetPosition(at);
      // The barrel is a solid body with its own mass, unlike the pads, so a car pushes it along
      // and the drag brings it to rest.
      auto* body = barrel->AddComponent<engine::Rigidbody>();
      body->SetMass(8.f);
      body->SetDrag(1.f);
      auto* box = barrel->AddComponent<engine::BoxCollider>();
      box->SetSize({1.f, 1.2f, 1.f});
      box->SetCenter({0.f, 0.6f, 0.f});
      break;
    }
  }
}

// Fills one copy of a road. Meshes and geometry are shared and only read, while colliders,
// triggers, waypoints and slots are created anew, so a copy can be destroyed without touching the
// next one.
void BuildRoad(GameObject& root, const RoadPlan& plan, int index, const std::shared_ptr<const RoadGeometry>& geometry,
               const std::shared_ptr<RoadMeshes>& meshes) {
  engine::Transform* t = root.transform();
  const float half = plan.width * 0.5f + kKerbWidth;
  Part("Water", meshes->water, t);
  Part("Deck", meshes->deck, t);
  Part("Surface", meshes->surface, t);
  Part("StartLine", meshes->startLine, t);
  Part("FinishLine", meshes->finishLine, t);
  Part("Props", meshes->props, t);
  GameObject* ground = GameObject::Create("Ground", t);
  // Must come before GroundBoxes, which copies this layer to each piece. CarController's ground
  // ray accepts this layer alone, so pieces on another one would leave the car's ground distance
  // without updates.
  ground->SetLayer(engine::LayerMask::NameToLayer(CarController::kGroundLayer));
  GroundBoxes(*ground, meshes->collisionLine, half);

  auto* road = root.AddComponent<RoadItem>();
  // Reaches 1 past each kerb so that a car hanging over the edge still counts: a road 10 wide gets
  // triggers of 10 + 1.4 + 2 = 13.4.
  const Vector3 across(plan.width + 2.f * kKerbWidth + 2.f, kTriggerHeight, 1.2f);
  for (size_t i = 0; i < geometry->checkpoints().size(); ++i) {
    road->Checkpoints.push_back(Trigger("Checkpoint" + std::to_string(i), t, geometry->checkpoints()[i],
                                        geometry->checkpointYaws()[i], across, BaseController::kCheckpointTag));
  }
  for (size_t i = 0; i < geometry->corners().size(); ++i) {
    const RoadCorner& corner = geometry->corners()[i];
    GameObject* trigger = Trigger("Corner" + std::to_string(i), t, corner.trigger, corner.yawIn, across);
    auto* dir = trigger->AddComponent<ChangeCarDir>();
    dir->m_carMoveDir = corner.side;
    // The heading's sign matters, because CarController::OvershootFor reads it: 90 makes the drift
    // swing to 120, -90 to -120, and -180, being below -130, only to -190. Rewriting -90 as 270
    // would send the overshoot the other way.
    dir->m_CarMoveFoward = Vector3(0.f, corner.heading, 0.f);
    dir->m_v3CornerPoint = corner.point;
    dir->m_v3CornerIn = engine::Euler(0.f, corner.yawIn, 0.f) * Vector3(0, 0, 1);
    dir->m_fTurn = corner.turn;
  }
  if (!geometry->corners().empty()) {
    // The tip stops the race as the car runs onto the first corner's arrows: from there a tap
    // arms the drift, which swings the car round once it reaches the corner.
    const RoadCorner& first = geometry->corners().front();
    // A road without corners gets no tip trigger, and front() is reached only when there is one to
    // read.
    const Vector3 fwd = engine::Euler(0.f, first.yawIn, 0.f) * Vector3(0, 0, 1);
    Trigger("Tips", t, first.trigger + fwd * kTipAfterTrigger, first.yawIn, across)->AddComponent<TipsTrigger>();
  }
  for (size_t i = 0; i < plan.things.size(); ++i) AddThing(plan.things[i], *geometry, t, static_cast<int>(i));

  GameObject* waypoints = GameObject::Create("Waypoints", t);
  // The waypoint component sits on the root and holds the transforms in driving order; the objects
  // themselves are grouped under a child.
  auto* line = root.AddComponent<RoadWaypoints>();
  for (size_t i = 0; i < geometry->waypoints().size(); ++i) {
    GameObject* w = GameObject::Create("W" + std::to_string(i), waypoints->transform());
    w->transform()->SetPosition(geometry->waypoints()[i]);
    line->m_transItems.push_back(w->transform());
  }
  road->m_waypoints = line;

  GameObject* level = GameObject::Create("Level", t);
  auto* item = level->AddComponent<LevelItem>();
  item->m_AICount = plan.rivals;
  // The four lists are parallel: entry i of each describes the same starting slot. They must be
  // pushed together, or a car would start with another slot's speed or progress.
  for (size_t i = 0; i < plan.slots.size(); ++i) {
    const RoadSlot& slot = plan.slots[i];
    GameObject* s = GameObject::Create("Slot" + std::to_string(i), level->transform());
    // Starts the cars slightly above the road so that they settle onto the ground boxes instead of
    // beginning inside them.
    s->transform()->SetPosition(geometry->SlotPosition(slot) + Vector3(0.f, 0.05f, 0.f));
    s->transform()->SetRotation(engine::Euler(0.f, geometry->startYaw(), 0.f));
    item->InitPos.push_back(s->transform());
    item->InitCurPointCount.push_back(slot.curPoint);
    item->InitCheckWayPoint.push_back(slot.checkpoint);
    item->MaxSpeedCurCar.push_back(slot.maxSpeed);
  }
  road->m_levelItem = item;
  (void)index;
}

// ---------------------------------------------------------------------------------------------
// Cars

engine::ParticleSystem* Smoke(const std::string& name, engine::Transform* parent, Vector3 at, bool heavy) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition(at);
  auto* smoke = o->AddComponent<engine::ParticleSystem>();
  smoke->looping = true;
  smoke->duration = 1.f;
  // Puffs stay where they were emitted while the car drives on, which is what makes a trail. In
  // the car's own space they would be carried along with it.
  smoke->worldSpace = true;
  smoke->direction = Vector3(0.f, 0.6f, -1.f);
  smoke->coneAngle = heavy ? 35.f : 20.f;
  smoke->radius = 0.2f;
  // Negative gravity lets the smoke rise; the splash and the confetti use positive values to fall.
  smoke->gravity = -1.5f;
  smoke->drag = 1.5f;
  if (heavy) {
    smoke->rateOverTime = 45.f;
    // Well above what the rate can keep alive: 45 a second for at most 1.2 seconds is 54 puffs,
    // and the light smoke's 12 for 0.5 seconds is 6 against its limit of 30.
    smoke->maxParticles = 120;
    smoke->startLifetime = {0.7f, 1.2f};
    smoke->startSpeed = {1.f, 2.5f};
    smoke->startSize = {0.7f, 1.1f};
    smoke->endSizeFactor = 3.2f;
    smoke->startColor = Vector4(0.97f, 0.97f, 0.98f, 0.85f);
    smoke->endColor = Vector4(0.9f, 0.9f, 0.92f, 0.f);
  } else {
    smoke->rateOverTime = 12.f;
    smoke->maxParticles = 30;
    smoke->startLifetime = {0.3f, 0.5f};
    smoke->startSpeed = {0.5f, 1.2f};
    smoke->startSize = {0.25f, 0.4f};
    smoke->endSizeFactor = 2.f;
    smoke->startColor = Vector4(0.95f, 0.95f, 0.96f, 0.45f);
    smoke->endColor = Vector4(0.95f, 0.95f, 0.96f, 0.f);
  }
  return smoke;
}

// The player's marker: a bright arrow head pointing down at the car, with a white rim, floating
// over every roof so that the car is found at a glance even inside a pack of rivals.
MeshPtr MarkerMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    MeshBuilder::AddCone(*m, MeshBuilder::Placement({0, 0.f, 0}, {1.3f, 1.2f, 1.3f}, {180.f, 0, 0}),
                         Vector4(1.f, 1.f, 1.f, 1.f), 4);
    // The green head stands a little higher, so that from above it lies inside the white rim.
    MeshBuilder::AddCone(*m, MeshBuilder::Placement({0, 0.25f, 0}, {0.95f, 1.f, 0.95f}, {180.f, 0, 0}),
                         Vector4(0.35f, 1.f, 0.2f, 1.f), 4);
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

MeshPtr CrownMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    const Vector4 gold(1.f, 0.8f, 0.12f, 1.f), gem(0.9f, 0.15f, 0.3f, 1.f);
    MeshBuilder::AddCylinder(*m, MeshBuilder::Placement({0, 0.2f, 0}, {1.1f, 0.4f, 1.1f}), gold, 10);
    // Five points stand at steps of 72 degrees on a circle of 0.45, inside the band's radius of
    // 0.55.
    for (int k = 0; k < 5; ++k) {
      const float a = k * 6.283f / 5.f;
      MeshBuilder::AddCone(*m, MeshBuilder::Placement({std::cos(a) * 0.45f, 0.6f, std::sin(a) * 0.45f}, {0.3f, 0.5f, 0.3f}), gold, 6);
    }
    // The gem sits at the band's rear edge, the side that faces a camera following from behind.
    MeshBuilder::AddSphere(*m, MeshBuilder::Placement({0, 0.25f, -0.56f}, {0.22f, 0.22f, 0.1f}), gem, 4, 6, true);
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

// Assembles a player's car or a rival on an empty root. Both share the body, physics, controller,
// follower and smoke; the flag then adds either the rival's sensing zone or the player's raised
// roof, crown and marker.
void BuildCar(GameObject& root, engine::CarBodyType type, const Vector4& paint, const std::string& displayName,
              bool rival) {
  engine::CarModelBuilder::Build(root, type, paint);
  const engine::CarModelBuilder::Dimensions d = engine::CarModelBuilder::Of(type);
  root.SetLayer(engine::LayerMask::NameToLayer("Actors"));
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(DriftLook::kCarMass);
  body->SetDrag(DriftLook::kCarDrag);
  body->SetAngularDrag(5.f);
  // Collisions cannot turn or tip the car. Its heading changes when code sets the rotation, as
  // CarController does in Yaw and while a drift settles.
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto* box = root.AddComponent<engine::BoxCollider>();
  // Tall bodies get a box of at most 1.4, which keeps the mass low. The centre is half that height
  // plus 0.02, so the box's underside stays 0.02 above the car's origin for every body.
  box->SetSize({d.width, std::min(d.height, 1.4f), d.length});
  box->SetCenter({0.f, std::min(d.height, 1.4f) * 0.5f + 0.02f, 0.f});
  engine::PhysicsMaterial slick;
  slick.friction = 0.f;
  box->SetMaterial(slick);
  auto* car = root.AddComponent<CarController>();
  car->AutoForward = true;
  auto* ai = root.AddComponent<engine::VehicleAI>();
  ai->reachDistance = 5.f;
  ai->fullSteerAngle = 25.f;
  ai->cornerAngle = 70.f;
  ai->cornerGas = 0.6f;
  root.AddComponent<engine::VehicleInformation>()->displayName = displayName;
  auto* looks = root.AddComponent<CarBehaviour>();
  const float rearZ = -d.axleZ - 0.2f;
  looks->SmokeLeft = Smoke("SmokeLeft", root.transform(), {-d.wheelX, 0.2f, rearZ}, true);
  looks->SmokeRight = Smoke("SmokeRight", root.transform(), {d.wheelX, 0.2f, rearZ}, true);
  Smoke("SmokeLeftSmall", root.transform(), {-d.wheelX, 0.2f, rearZ}, false);
  Smoke("SmokeRightSmall", root.transform(), {d.wheelX, 0.2f, rearZ}, false);
  if (rival) {
    // On the default layer: the race lets its cars pass through each other (so no rival knocks
    // the player off the road), while the player's car still meets this zone and shoves.
    GameObject* zone = GameObject::Create("AITrigger", root.transform());
    zone->SetLayer(engine::LayerMask::kDefault);
    auto* sense = zone->AddComponent<engine::BoxCollider>();
    // The zone extends 0.4 past the body on each side and at both ends, so the player's car enters
    // it just before the bodies would overlap.
    sense->SetSize({d.width + 0.8f, 1.6f, d.length + 0.8f});
    sense->SetCenter({0.f, 0.8f, 0.f});
    sense->SetIsTrigger(true);
    zone->AddComponent<AITrigger>();
  } else {
    // Never lower than the rivals' low bodies, so that its roof is drawn over theirs.
    const float raise = std::max(1.f, DriftLook::kPlayerRoof / d.height);
    // Scales just the visible shell: a body half as tall as kPlayerRoof is stretched to twice its
    // height, while one already taller keeps its shape. The collider is unaffected, and the crown
    // below uses the same factor to stay on top of the roof.
    if (engine::Transform* shell = root.transform()->Find("Body")) shell->SetLocalScale({1.f, raise, 1.f});
    GameObject* crown = Part("Crown", CrownMesh(), root.transform());
    crown->transform()->SetLocalPosition({0.f, d.height * raise + 0.5f, 0.f});
    GameObject* marker = Part("Marker", MarkerMesh(), root.transform());
    marker->transform()->SetLocalPosition({0.f, DriftLook::kMarkerHeight, 0.f});
  }
}

int BodyTypeOfModel(int model) { return minigames::MiniGameHost::Get().BodyTypeOfModel(model); }

// Pads to two digits, so ("Rival", 3) gives "Rival03". The name lists and the registration both go
// through here, which keeps a listed car name equal to its registered one.
std::string Numbered(const char* stem, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", stem, n);
  return name;
}

}  // namespace

const DriftTheme& DriftLook::Theme(int index) {
  const int count = static_cast<int>(std::size(kThemes));
  // The double remainder wraps negative numbers as well, since % keeps the sign in C++: with eight
  // themes, 8 gives 0 and -1 gives 7.
  return kThemes[((index % count) + count) % count];
}

// The closure holds its own copy of the plan, so the prefab can outlive the caller's list. The
// geometry is worked out at once, the meshes only when the first copy is built.
engine::Prefab DriftLook::RoadPrefab(const RoadPlan& plan, int index) {
  auto copy = std::make_shared<const RoadPlan>(plan);
  auto geometry = std::make_shared<const RoadGeometry>(*copy);
  // The meshes of a road are made the first time it is raced and shared by every copy after.
  auto meshes = std::make_shared<std::shared_ptr<RoadMeshes>>();
  engine::Prefab prefab;
  prefab.name = Numbered("Road", index + 1);
  prefab.build = [copy, geometry, meshes, index](GameObject& root) {
    // The pointer to a pointer is a shared slot: copying the prefab copies the closure, but every
    // copy still sees the same slot, so the meshes made by one are found by the others.
    if (!*meshes) *meshes = std::make_shared<RoadMeshes>(MakeMeshes(*copy, *geometry, index));
    BuildRoad(root, *copy, index, geometry, *meshes);
  };
  return prefab;
}

namespace {
// Saturation and brightness (HSV) of a paint.
Vector2 SatValue(const Vector4& c) {
  // Saturation is the spread of the channels relative to the brightest: (0.5, 0.4, 0.3) gives 0.4
  // with a brightness of 0.5. Black has no brightest channel to divide by and counts as 0.
  const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
  return Vector2(hi > 0.f ? (hi - lo) / hi : 0.f, hi);
}
}  // namespace

Vector4 DriftLook::PlayerPaint(int model) {
  const Vector4 own = engine::CarModelBuilder::PaintColor(model);
  const Vector2 sv = SatValue(own);
  // Both limits must hold. A red of (0.9, 0.1, 0.1) has a saturation of 0.89 and is kept; silver
  // fails on saturation, and a dark red of (0.5, 0, 0) fails on brightness alone.
  if (sv.x >= 0.55f && sv.y >= 0.6f) return own;
  // White, greys, silver and browns: a vivid paint in their place, one per model.
  static const Vector4 kVivid[] = {{1.f, 0.25f, 0.6f, 1.f}, {1.f, 0.45f, 0.05f, 1.f}, {0.05f, 0.85f, 0.95f, 1.f},
                                   {1.f, 0.82f, 0.05f, 1.f}, {0.55f, 0.95f, 0.1f, 1.f}};
  // Picks by model number, so a car keeps its replacement colour from race to race: model 7 gets
  // entry 2, the cyan. Models five apart share an entry.
  return kVivid[static_cast<size_t>(((model % 5) + 5) % 5)];
}

// These stay below a saturation of 0.25, against at least 0.55 for the player. RegisterTemplates
// reads entry n - 1 for rival n without a range check, so the list must hold at least kRivalModels
// paints.
const std::vector<Vector4>& DriftLook::RivalPaints() {
  // Soft, greyed paints, well below the player's in saturation, so the player's car reads first.
  static const std::vector<Vector4> paints = {Hex(0x7f8fa8), Hex(0x9a94b0), Hex(0x86a08c),
                                              Hex(0xa8998a), Hex(0x8a9ea2), Hex(0xa48a92)};
  return paints;
}

std::vector<std::string> DriftLook::PlayerCars() {
  std::vector<std::string> names;
  for (int n = 1; n <= kPlayerModels; ++n) names.push_back(Numbered("DriftCar", n));
  return names;
}

std::vector<std::string> DriftLook::RivalCars() {
  std::vector<std::string> names;
  for (int n = 1; n <= kRivalModels; ++n) names.push_back(Numbered("Rival", n));
  return names;
}

// Can be called on every scene build: names already in the registry are skipped, so an edited
// template does not replace one registered earlier in the same run.
void DriftLook::RegisterTemplates() {
  const std::string vehicles = "vehicles/";
  for (int n = 1; n <= kPlayerModels; ++n) {
    const std::string name = Numbered("DriftCar", n);
    if (engine::PrefabRegistry::Contains(vehicles + name)) continue;
    engine::Prefab prefab;
    prefab.name = "Player";
    // Captures the number by value because the function runs long after the loop has ended. The
    // body type is looked up when a car is built, not at registration.
    prefab.build = [n](GameObject& root) {
      const auto type = static_cast<engine::CarBodyType>(BodyTypeOfModel(n));
      BuildCar(root, type, PlayerPaint(n), "Player", false);
    };
    engine::PrefabRegistry::Register(vehicles + name, std::move(prefab));
  }
  for (int n = 1; n <= kRivalModels; ++n) {
    const std::string name = Numbered("Rival", n);
    if (engine::PrefabRegistry::Contains(vehicles + name)) continue;
    engine::Prefab prefab;
    prefab.name = "Rival";
    prefab.build = [n](GameObject& root) {
      // Low sports cars: the player's car, taller, shows its roof over any rival it passes
      // through.
      BuildCar(root, engine::CarBodyType::Roadster, RivalPaints()[static_cast<size_t>(n - 1)], "Rival", true);
    };
    engine::PrefabRegistry::Register(vehicles + name, std::move(prefab));
  }
  if (!engine::PrefabRegistry::Contains(CarBehaviour::kSkidmarksPath)) {
    engine::Prefab marks;
    marks.name = "Skidmarks";
    marks.build = [](GameObject& root) {
      auto* trail = root.AddComponent<engine::TrailRenderer>();
      trail->alignment = engine::TrailRenderer::Alignment::Ground;
      trail->time = 3.5f;
      trail->startWidth = trail->endWidth = 0.42f;
      trail->startColor = Vector4(0.08f, 0.08f, 0.1f, 0.85f);
      trail->endColor = Vector4(0.1f, 0.1f, 0.12f, 0.f);
      trail->minVertexDistance = 0.3f;
      // At the default top speed of 20, a mark lasting 3.5 seconds is 70 long and needs about 233
      // points at a spacing of 0.3, so it fades by age before it runs out of points.
      trail->maxPoints = 320;
      // The trail starts switched off, so a new car leaves no marks until something turns emission
      // on.
      trail->emitting = false;
    };
    engine::PrefabRegistry::Register(CarBehaviour::kSkidmarksPath, std::move(marks));
  }
}

engine::Prefab DriftLook::FinishEffect() {
  engine::Prefab prefab;
  prefab.name = "FinishLineParticle";
  prefab.build = [](GameObject& root) {
    // Five colours of confetti in two waves, big enough to read from the chase camera's height,
    // and a ring of sparks low over the road.
    const Vector4 colors[] = {{1.f, 0.85f, 0.2f, 1.f}, {1.f, 0.3f, 0.5f, 1.f}, {0.3f, 0.85f, 1.f, 1.f},
                              {0.5f, 1.f, 0.3f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
    for (int i = 0; i < 5; ++i) {
      GameObject* o = GameObject::Create("Confetti" + std::to_string(i), root.transform());
      o->transform()->SetLocalPosition({0.f, 1.5f, 0.f});
      auto* burst = o->AddComponent<engine::ParticleSystem>();
      burst->duration = 3.f;
      // The waves add up to 150 pieces, under the limit of 160. The first still flies when the
      // second starts at 0.45 seconds, since its shortest life is 1.8, so raising either count
      // means raising the limit.
      burst->bursts = {{0.f, 90}, {0.45f, 60}};
      burst->maxParticles = 160;
      burst->rateOverTime = 0.f;
      // Wide and high: the camera looks down on the burst.
      burst->startSpeed = {7.f, 16.f};
      burst->startLifetime = {1.8f, 2.8f};
      burst->startSize = {0.7f, 1.2f};
      burst->endSizeFactor = 0.8f;
      burst->gravity = 5.f;
      burst->drag = 0.9f;
      burst->coneAngle = 70.f;
      burst->radius = 1.5f;
      burst->startColor = colors[i];
      // Fades to a transparent version of the same colour; a plain transparent black would darken
      // the confetti as it disappears.
      burst->endColor = Vector4(Vector3(colors[i]), 0.f);
      // Runs on real time, so the burst keeps moving when the game's time scale is lowered or set
      // to 0.
      burst->useUnscaledTime = true;
    }
    GameObject* ring = GameObject::Create("Sparks", root.transform());
    ring->transform()->SetLocalPosition({0.f, 0.5f, 0.f});
    auto* sparks = ring->AddComponent<engine::ParticleSystem>();
    sparks->duration = 2.f;
    sparks->bursts = {{0.f, 80}};
    sparks->maxParticles = 80;
    sparks->rateOverTime = 0.f;
    sparks->shape = engine::ParticleSystem::Shape::Sphere;
    sparks->radius = 1.f;
    sparks->startSpeed = {10.f, 14.f};
    sparks->startLifetime = {0.5f, 0.9f};
    sparks->startSize = {0.35f, 0.5f};
    sparks->drag = 2.f;
    sparks->startColor = Vector4(1.f, 0.95f, 0.6f, 1.f);
    sparks->endColor = Vector4(1.f, 0.6f, 0.2f, 0.f);
    sparks->useUnscaledTime = true;
  };
  return prefab;
}

// A single burst of 60 drops with strong gravity, so they rise and drop back quickly.
// CarController asks the world manager for it once per fallen car, at the car's position when it
// goes below the water level.
engine::Prefab DriftLook::Splash() {
  engine::Prefab prefab;
  prefab.name = "Splash";
  prefab.build = [](GameObject& root) {
    auto* water = root.AddComponent<engine::ParticleSystem>();
    water->duration = 2.f;
    water->bursts = {{0.f, 60}};
    water->startSpeed = {5.f, 11.f};
    water->startLifetime = {0.6f, 1.1f};
    water->startSize = {0.5f, 1.1f};
    water->gravity = 18.f;
    water->coneAngle = 30.f;
    water->radius = 1.2f;
    water->startColor = Vector4(0.92f, 0.97f, 1.f, 0.95f);
    water->endColor = Vector4(0.8f, 0.92f, 1.f, 0.f);
    water->useUnscaledTime = true;
  };
  return prefab;
}

engine::Prefab DriftLook::BoostEffect() {
  engine::Prefab prefab;
  prefab.name = "EffectAddSpeed";
  prefab.build = [](GameObject& root) {
    // One flame on each side, 2.2 behind the origin of whatever the effect is attached to; the
    // sign of x also picks the name.
    for (float x : {-0.5f, 0.5f}) {
      GameObject* o = GameObject::Create(x < 0 ? "FlameLeft" : "FlameRight", root.transform());
      o->transform()->SetLocalPosition({x, 0.45f, -2.2f});
      auto* flame = o->AddComponent<engine::ParticleSystem>();
      // The flames and streaks loop with no end of their own, so the effect lasts until its object
      // is switched off or destroyed.
      flame->looping = true;
      flame->rateOverTime = 70.f;
      flame->maxParticles = 80;
      // Flames are left behind in the world as the car moves, which stretches them into a tail.
      flame->worldSpace = true;
      flame->direction = Vector3(0.f, 0.1f, -1.f);
      flame->coneAngle = 10.f;
      flame->startSpeed = {4.f, 7.f};
      flame->startLifetime = {0.15f, 0.3f};
      flame->startSize = {0.4f, 0.6f};
      flame->endSizeFactor = 0.3f;
      flame->startColor = Vector4(1.f, 0.9f, 0.3f, 1.f);
      flame->endColor = Vector4(1.f, 0.3f, 0.1f, 0.f);
    }
    GameObject* streaks = GameObject::Create("Streaks", root.transform());
    streaks->transform()->SetLocalPosition({0.f, 1.f, 1.5f});
    auto* lines = streaks->AddComponent<engine::ParticleSystem>();
    lines->looping = true;
    lines->rateOverTime = 30.f;
    lines->shape = engine::ParticleSystem::Shape::Sphere;
    lines->radius = 2.f;
    lines->direction = Vector3(0.f, 0.f, -1.f);
    lines->startSpeed = {8.f, 12.f};
    lines->startLifetime = {0.15f, 0.25f};
    lines->startSize = {0.12f, 0.2f};
    lines->startColor = Vector4(0.7f, 0.95f, 1.f, 0.9f);
    lines->endColor = Vector4(0.7f, 0.95f, 1.f, 0.f);
  };
  return prefab;
}

}  // namespace gameDirft
