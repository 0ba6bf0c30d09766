/*
 * Builds the race's road chunks, cars and effects as prefabs whose build callbacks fill a root
 * object when a copy is made. Chunk templates go through BuildChunk, which lays out the road,
 * props, floor, items and finish line; player and rival cars share BuildCarBody. Generated meshes
 * are kept in function-local statics and shared between copies, so changing one in place would
 * change every object that shows it. The tags, child names and ObstacleItem directions set here
 * are what PlayerController searches for and branches on, so both sides must change together.
 */
#include "minigames/common/mini_game_host.h"
#include "minigames/ballrace/race_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/track_props.h"
#include "engine/render/trail_renderer.h"
#include "minigames/ballrace/ai_controller.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/end_trigger.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/obstacle_item.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/road_item.h"

namespace GameBallRace {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::TrackProps;
using engine::Vector3;
using engine::Vector4;
using Kind = RoadChunks::Kind;
using Style = RoadChunks::Style;

constexpr float kLength = RoadChunks::kChunkLength;
constexpr float kRoadHalf = RoadChunks::kHalfWidth;
constexpr float kKerb = 0.7f;
// Rows of the road and ground meshes along z: the world bend moves vertices, so long faces are
// cut into short ones that follow the curve.
constexpr float kRow = 3.f;
constexpr float kGroundHalf = 90.f;
constexpr float kObstacleHeight = 1.6f;
constexpr float kObstacleDepth = 1.2f;
// The warning volume ahead of an obstacle, where rivals start to swerve.
constexpr float kWarningDepth = 22.f;
constexpr float kTriggerDepth = 3.f;
// Pads and ramps are met from above too: a car still in the air from the ramp before passes
// over a low trigger (and misses the boost that the road was tuned around), more often the
// longer each frame is.
constexpr float kBoostTriggerHeight = 4.f;

const Vector4 kWhite(0.97f, 0.97f, 0.97f, 1.f);
const Vector4 kRed(0.92f, 0.2f, 0.18f, 1.f);
const Vector4 kYellow(1.f, 0.8f, 0.12f, 1.f);
const Vector4 kDark(0.16f, 0.17f, 0.2f, 1.f);
const Vector4 kOrange(1.f, 0.5f, 0.1f, 1.f);
const Vector4 kCyan(0.15f, 0.85f, 1.f, 1.f);

glm::mat4 At(Vector3 p, Vector3 s, Vector3 euler = Vector3(0.f)) {
  return MeshBuilder::Placement(p, s, euler);
}

GameObject* Show(const std::string& name, MeshPtr mesh, engine::Transform* parent) {
  return TrackProps::Place(name, std::move(mesh), parent);
}

// Alpha is left out and the colour is rounded to three decimals, so colours that differ only there
// share a cached mesh. The fixed number of decimals also lets RoadMesh join several keys without a
// separator and still keep them distinct.
std::string Key(const Vector4& c) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", c.x, c.y, c.z);
  return text;
}

// ---- The road of one chunk, with its ground and kerbs

MeshPtr RoadMesh(const RoadChunks::Theme& theme) {
  // Keyed by the three colours that go into the mesh. A further theme colour used below would have
  // to join the key, or themes would show each other's roads.
  static std::map<std::string, MeshPtr> cache;
  const std::string key = Key(theme.road) + Key(theme.ground) + Key(theme.groundStripe);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = std::make_shared<engine::Mesh>();
  const float edge = kRoadHalf + kKerb;
  const Vector4 roadLight = theme.road * 1.06f;
  for (int row = 0; row * kRow < kLength; ++row) {
    const float z0 = row * kRow, z1 = z0 + kRow;
    // Scaling the road colour by 1.06 scaled its alpha too, so the light rows set alpha back to 1.
    const Vector4 asphalt = row % 2 ? theme.road : Vector4(Vector3(roadLight), 1.f);
    // The layers sit at slightly different heights so that overlapping faces do not flicker:
    // asphalt at 0, dashes at 0.02, the finish band at 0.04 and kerbs at 0.05.
    MeshBuilder::AddQuad(*mesh, {-kRoadHalf, 0.f, z0}, {-kRoadHalf, 0.f, z1}, {kRoadHalf, 0.f, z1},
                         {kRoadHalf, 0.f, z0}, asphalt);
    // Red and white kerbs, a little raised.
    const Vector4 kerb = row % 2 ? kRed : kWhite;
    for (float side : {-1.f, 1.f}) {
      const float a = side * kRoadHalf, b = side * edge;
      // On the left side the outer edge has the smaller x. Sorting the two keeps the corners in
      // the same winding order on both sides, so both kerbs face up.
      const float lo = std::min(a, b), hi = std::max(a, b);
      MeshBuilder::AddQuad(*mesh, {lo, 0.05f, z0}, {lo, 0.05f, z1}, {hi, 0.05f, z1},
                           {hi, 0.05f, z0}, kerb);
    }
    // Lane dashes.
    if (row % 2 == 0) {
      // Lines at a third of the half width either side of the middle split the road into three
      // equal lanes.
      for (float x : {-kRoadHalf / 3.f, kRoadHalf / 3.f}) {
        MeshBuilder::AddQuad(*mesh, {x - 0.12f, 0.02f, z0}, {x - 0.12f, 0.02f, z1},
                             {x + 0.12f, 0.02f, z1}, {x + 0.12f, 0.02f, z0},
                             Vector4(1.f, 1.f, 1.f, 1.f));
      }
    }
    // Ground in stripes across the road's axis.
    const Vector4 ground = (row / 2) % 2 ? theme.ground : theme.groundStripe;
    // Stripes are two rows deep, so the ground pattern repeats every four rows, or 12 units; kerbs
    // and asphalt repeat every 6. Chunks laid end to end match without a break when their length
    // is a multiple of 12.
    MeshBuilder::AddQuad(*mesh, {-kGroundHalf, -0.02f, z0}, {-kGroundHalf, -0.02f, z1},
                         {-edge, -0.02f, z1}, {-edge, -0.02f, z0}, ground);
    MeshBuilder::AddQuad(*mesh, {edge, -0.02f, z0}, {edge, -0.02f, z1}, {kGroundHalf, -0.02f, z1},
                         {kGroundHalf, -0.02f, z0}, ground);
  }
  mesh->MarkChanged();
  cache[key] = mesh;
  return mesh;
}

// As in the other prop helpers, the given point is the prop's foot on the ground and size scales
// the whole prop.
void AddRock(engine::Mesh& m, Vector3 at, float size) {
  MeshBuilder::AddSphere(m, At(at + Vector3(0, 0.4f * size, 0), Vector3(2.f, 1.3f, 1.7f) * size),
                         Vector4(0.62f, 0.45f, 0.36f, 1.f), 3, 6, true);
  MeshBuilder::AddSphere(
      m, At(at + Vector3(0.8f * size, 0.9f * size, 0.3f), Vector3(1.1f, 0.9f, 1.f) * size),
      Vector4(0.72f, 0.52f, 0.4f, 1.f), 3, 6, true);
}

void AddCactus(engine::Mesh& m, Vector3 at, float size) {
  const Vector4 green(0.3f, 0.66f, 0.32f, 1.f);
  // The stem is 3 units high and centred at 1.5, which stands its foot on the ground; the two arms
  // differ in height and length.
  MeshBuilder::AddCylinder(m, At(at + Vector3(0, 1.5f * size, 0), Vector3(0.6f, 3.f, 0.6f) * size),
                           green, 8);
  MeshBuilder::AddCylinder(
      m, At(at + Vector3(0.55f * size, 1.7f * size, 0), Vector3(0.4f, 1.2f, 0.4f) * size), green,
      8);
  MeshBuilder::AddCylinder(
      m, At(at + Vector3(-0.55f * size, 1.3f * size, 0), Vector3(0.4f, 1.f, 0.4f) * size), green,
      8);
}

// The same index picks wall and roof, so the colours stay in matched pairs. PropsMesh passes 1, 3
// and 5, which gives looks 1, 0 and 2: all three on either side of the road.
void AddHouse(engine::Mesh& m, Vector3 at, float size, int look) {
  const Vector4 walls[] = {
      {0.98f, 0.9f, 0.75f, 1.f}, {0.75f, 0.88f, 0.98f, 1.f}, {0.98f, 0.78f, 0.78f, 1.f}};
  const Vector4 roofs[] = {
      {0.85f, 0.3f, 0.22f, 1.f}, {0.3f, 0.4f, 0.6f, 1.f}, {0.45f, 0.3f, 0.25f, 1.f}};
  const Vector4& wall = walls[look % 3];
  MeshBuilder::AddBox(m, At(at + Vector3(0, 1.5f * size, 0), Vector3(4.f, 3.f, 4.f) * size), wall);
  // Four segments make the cone a pyramid, and the 45 degree turn lines its edges up with the
  // walls. A base 6 across the corners has sides of about 4.24, a small overhang over walls 4
  // wide, and it spans heights 3 to 5, right on top of them.
  MeshBuilder::AddCone(
      m, At(at + Vector3(0, 4.f * size, 0), Vector3(6.f, 2.f, 6.f) * size, Vector3(0, 45, 0)),
      roofs[look % 3], 4);
  // The window is on the -z wall, the one that cars driving towards +z see. Its centre lies 2.02
  // out from the middle, just proud of the wall's face at 2.
  MeshBuilder::AddBox(
      m, At(at + Vector3(0, 1.4f * size, -2.02f * size), Vector3(1.2f, 1.f, 0.05f) * size),
      Vector4(0.45f, 0.7f, 0.9f, 1.f));
}

void AddPine(engine::Mesh& m, Vector3 at, float size) {
  const Vector4 trunk(0.5f, 0.34f, 0.22f, 1.f), needles(0.16f, 0.45f, 0.32f, 1.f);
  MeshBuilder::AddCylinder(m, At(at + Vector3(0, 0.5f * size, 0), Vector3(0.4f, 1.f, 0.4f) * size),
                           trunk, 6);
  // The tiers overlap so no gap shows between them: the lower cone spans heights 0.8 to 3.2, the
  // upper 2.3 to 4.3, and the white tip 3.65 to 4.55.
  MeshBuilder::AddCone(m, At(at + Vector3(0, 2.f * size, 0), Vector3(2.6f, 2.4f, 2.6f) * size),
                       needles, 7);
  MeshBuilder::AddCone(m, At(at + Vector3(0, 3.3f * size, 0), Vector3(1.8f, 2.f, 1.8f) * size),
                       needles, 7);
  MeshBuilder::AddCone(m, At(at + Vector3(0, 4.1f * size, 0), Vector3(0.9f, 0.9f, 0.9f) * size),
                       kWhite, 7);
}

// Roadside props of a chunk: the same for every copy of one template in one theme.
MeshPtr PropsMesh(const RoadChunks::Theme& theme, int chunkIndex) {
  static std::map<std::pair<std::string, int>, MeshPtr> cache;
  const auto key = std::make_pair(theme.name + Key(theme.ground), chunkIndex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = std::make_shared<engine::Mesh>();
  // The seed depends on the chunk index alone (1077 for chunk 1), so a rebuilt mesh puts its props
  // in the same places.
  engine::Random random(static_cast<uint32_t>(1000 + chunkIndex * 77));
  for (float side : {-1.f, 1.f}) {
    for (int k = 0; k < 7; ++k) {
      // The order of these draws fixes the layout: adding, removing or swapping one moves all the
      // props after it. Separate statements matter too, since C++ does not fix the order in which
      // function arguments are evaluated.
      const float z = random.NextRange(0.f, kLength);
      const float x = side * random.NextRange(9.f, 40.f);
      const float size = random.NextRange(0.8f, 1.5f);
      const Vector3 at(x, 0.f, z);
      switch (theme.props) {
        case RoadChunks::Props::Trees:
          if (k % 3 == 2) {
            TrackProps::AddBush(*mesh, at, size);
          } else {
            TrackProps::AddTree(*mesh, at, size);
          }
          break;
        case RoadChunks::Props::Rocks:
          AddRock(*mesh, at, size * 1.4f);
          break;
        case RoadChunks::Props::Cacti:
          if (k % 3 == 2) {
            AddRock(*mesh, at, size * 0.6f);
          } else {
            AddCactus(*mesh, at, size);
          }
          break;
        case RoadChunks::Props::Houses:
          if (k % 2) {
            // Houses draw a second x that starts at 14 instead of 9, to keep their wide walls and
            // roofs off the road. That extra draw shifts the random sequence, so later props stand
            // elsewhere than they would in another theme.
            AddHouse(*mesh, Vector3(side * random.NextRange(14.f, 40.f), 0.f, z), size, k);
          } else {
            TrackProps::AddTree(*mesh, at, size);
          }
          break;
        case RoadChunks::Props::Pines:
          AddPine(*mesh, at, size);
          break;
      }
    }
    // Cones along the kerb.
    for (float z = 6.f; z < kLength; z += 18.f)
      TrackProps::AddCone(*mesh, Vector3(side * 7.2f, 0.f, z), 0.9f);
  }
  mesh->MarkChanged();
  cache[key] = mesh;
  return mesh;
}

// ---- Road items

MeshPtr ObstacleMesh(Style style, float width) {
  // Widths are keyed in tenths of a unit, so 3.0 and 3.04 both give 30 and share whichever mesh
  // was built first. BuildItem's collider uses the exact width, which may differ from the drawn
  // one by less than a tenth.
  static std::map<std::pair<int, int>, MeshPtr> cache;
  const auto key =
      std::make_pair(static_cast<int>(style), static_cast<int>(std::lround(width * 10.f)));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = std::make_shared<engine::Mesh>();
  const float h = kObstacleHeight, d = kObstacleDepth;
  switch (style) {
    case Style::Barrier: {
      // Red and white striped boards on two dark feet.
      const int stripes = std::max(2, static_cast<int>(width / 0.8f));
      // A whole number of boards is stretched to fill the exact width: 3 units divided by 0.8 is
      // 3.75, cut to 3 boards of 1 unit. The minimum of two keeps both colours on narrow barriers.
      const float w = width / stripes;
      for (int i = 0; i < stripes; ++i) {
        MeshBuilder::AddBox(*mesh,
                            At({-width / 2 + w * (i + 0.5f), h * 0.62f, 0}, {w, h * 0.5f, 0.3f}),
                            i % 2 ? kWhite : kRed);
      }
      for (float x : {-width / 2 + 0.3f, width / 2 - 0.3f}) {
        MeshBuilder::AddBox(*mesh, At({x, h * 0.2f, 0}, {0.35f, h * 0.4f, d}), kDark);
      }
      MeshBuilder::AddBox(*mesh, At({0, h * 0.93f, 0}, {width, 0.14f, 0.34f}), kYellow);
      break;
    }
    case Style::Crates: {
      // The minimum of one matters for widths under 1.3, where the cut to a whole number gives 0
      // and the next line would divide by it.
      const int crates = std::max(1, static_cast<int>(width / 1.3f));
      const float w = width / crates;
      for (int i = 0; i < crates; ++i) {
        const float x = -width / 2 + w * (i + 0.5f);
        MeshBuilder::AddBox(*mesh, At({x, h * 0.5f, 0}, {w * 0.94f, h, d}),
                            Vector4(0.82f, 0.56f, 0.3f, 1.f));
        // A darker slat a hair in front of the -z face, the side the oncoming cars see.
        MeshBuilder::AddBox(*mesh, At({x, h * 0.5f, -d * 0.5f - 0.01f}, {w * 0.94f, 0.18f, 0.02f}),
                            Vector4(0.6f, 0.38f, 0.2f, 1.f));
      }
      break;
    }
    case Style::Tyres: {
      const int tyres = std::max(1, static_cast<int>(width / 1.1f));
      const float w = width / tyres;
      for (int i = 0; i < tyres; ++i) {
        const float x = -width / 2 + w * (i + 0.5f);
        for (int level = 0; level < 3; ++level) {
          // Tyre centres lie at 0.27, 0.81 and 1.35 with a thickness of 0.5, so the stack tops out
          // at 1.6, the same as kObstacleHeight and the collider.
          MeshBuilder::AddCylinder(*mesh, At({x, 0.27f + level * 0.54f, 0}, {w * 0.95f, 0.5f, d}),
                                   level == 1 ? kOrange : kDark, 12);
        }
      }
      break;
    }
  }
  mesh->MarkChanged();
  cache[key] = mesh;
  return mesh;
}

MeshPtr RampMesh(float width) {
  static std::map<int, MeshPtr> cache;
  const int key = static_cast<int>(std::lround(width * 10.f));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = std::make_shared<engine::Mesh>();
  // A wedge rising towards +z, yellow with dark chevrons.
  const std::vector<engine::Vector2> profile = {{-2.f, 0.02f}, {1.6f, 0.9f}, {1.6f, 0.02f}};
  MeshBuilder::AddExtrudedProfile(*mesh, glm::mat4(1.f), profile, width * 0.5f, kYellow);
  for (int k = 0; k < 3; ++k) {
    const float z = -1.2f + k * 1.f;
    // Height of the slope at z, plus 0.03 to lift the bar clear of the surface. The wedge climbs
    // 0.88 over 3.6 units, so the middle bar at z = -0.2 gets 0.02 + 0.44 + 0.03 = 0.49. The tilt
    // of 13.8 degrees below is that same slope and has to change along with the profile.
    const float y = 0.02f + (z + 2.f) / 3.6f * 0.88f + 0.03f;
    MeshBuilder::AddBox(*mesh, At({0, y, z}, {width * 0.7f, 0.03f, 0.3f}, Vector3(-13.8f, 0, 0)),
                        kDark);
  }
  mesh->MarkChanged();
  cache[key] = mesh;
  return mesh;
}

MeshPtr PadMesh(float width) {
  static std::map<int, MeshPtr> cache;
  const int key = static_cast<int>(std::lround(width * 10.f));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = std::make_shared<engine::Mesh>();
  // The plate is as deep as the pad's trigger, so what the player sees is where the boost starts.
  MeshBuilder::AddBox(*mesh, At({0, 0.03f, 0}, {width, 0.06f, kTriggerDepth}),
                      Vector4(0.1f, 0.35f, 0.85f, 1.f));
  // Chevrons pointing ahead.
  for (int k = 0; k < 3; ++k) {
    const float z = -0.9f + k * 0.9f;
    // Two bars turned 35 degrees in opposite directions meet in the middle to form one arrow.
    for (float side : {-1.f, 1.f}) {
      MeshBuilder::AddBox(*mesh,
                          At({side * width * 0.17f, 0.08f, z}, {width * 0.38f, 0.03f, 0.22f},
                             Vector3(0, side * 35.f, 0)),
                          kCyan);
    }
  }
  mesh->MarkChanged();
  cache[key] = mesh;
  return mesh;
}

// Size and centre are in the object's own space, so the box goes along when a sliding obstacle
// moves its transform.
engine::BoxCollider* Box(GameObject* o, Vector3 size, Vector3 centre, bool trigger) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  box->SetIsTrigger(trigger);
  return box;
}

// The tag and the components chosen here decide what a touch does: an obstacle tag on a solid box
// ends the player's race, while a boost tag on a trigger speeds the car up.
GameObject* BuildItem(const RoadChunks::Item& item, engine::Transform* parent, int index) {
  GameObject* o = GameObject::Create("Item" + std::to_string(index), parent);
  o->transform()->SetLocalPosition(Vector3(item.x, 0.f, item.z));
  switch (item.kind) {
    case Kind::Block:
    case Kind::Slider: {
      o->SetTag(GameManager::kObstacleTag);
      o->AddComponent<engine::MeshRenderer>(ObstacleMesh(item.style, item.width),
                                            TrackProps::LitMaterial());
      Box(o, Vector3(item.width, kObstacleHeight, kObstacleDepth),
          Vector3(0, kObstacleHeight / 2, 0), false);
      auto* obstacle = o->AddComponent<ObstacleItem>();
      obstacle->m_obstacleType =
          item.kind == Kind::Slider ? ObstacleType::DynamicCollider : ObstacleType::StaticCollider;
      // Standing blocks get a direction as well, but ObstacleItem ignores it for them. For sliders
      // it is the way they set off.
      obstacle->m_obstacleFoward =
          item.startsRight ? ObstacleFoward::MoveRight : ObstacleFoward::MoveLeft;
      // A child of the obstacle, so it sweeps along with a slider. With a depth of 22 and its
      // centre at z = -12, it covers -23 to -1 in front of the obstacle, one unit wider on each
      // side. The player drives through it unharmed: it is a trigger, and PlayerController's
      // trigger handler reacts to the boost tag alone.
      GameObject* warning = GameObject::Create("Warning", o->transform());
      warning->SetTag(GameManager::kObstacleTag);
      // As tall as a boost trigger: a rival in the air from a ramp still sees it coming.
      Box(warning, Vector3(item.width + 2.f, kBoostTriggerHeight, kWarningDepth),
          Vector3(0, kBoostTriggerHeight / 2, -kWarningDepth / 2 - 1.f), true);
      break;
    }
    case Kind::Ramp: {
      o->SetTag(GameManager::kAddSpeedTag);
      o->AddComponent<engine::MeshRenderer>(RampMesh(item.width), TrackProps::LitMaterial());
      // The ramp has no solid box, so the wedge is just a picture: the car's climb comes from
      // PlayerController raising isFly on this trigger.
      Box(o, Vector3(item.width, kBoostTriggerHeight, kTriggerDepth), Vector3(0, kBoostTriggerHeight / 2, 0), true);
      auto* ramp = o->AddComponent<ObstacleItem>();
      ramp->m_obstacleType = ObstacleType::StaticCollider;
      // MoveUp marks the item as a ramp for PlayerController; with another direction the car would
      // pass without a hop or a boost.
      ramp->m_obstacleFoward = ObstacleFoward::MoveUp;
      break;
    }
    // A pad gets no ObstacleItem on purpose of the trigger handler's test: with one, it would be
    // taken for a ramp or ignored.
    case Kind::Pad:
      o->SetTag(GameManager::kAddSpeedTag);
      o->AddComponent<engine::MeshRenderer>(PadMesh(item.width), TrackProps::LitMaterial());
      Box(o, Vector3(item.width, kBoostTriggerHeight, kTriggerDepth), Vector3(0, kBoostTriggerHeight / 2, 0), true);
      break;
  }
  return o;
}

MeshPtr FinishMesh() {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    // A chequered band across the road and a gantry over it.
    const int columns = 12;
    const float w = 2.f * kRoadHalf / columns;
    for (int row = 0; row < 2; ++row) {
      for (int c = 0; c < columns; ++c) {
        const float x0 = -kRoadHalf + c * w, z0 = -1.f + row * 1.f;
        // Adding row and column before testing for odd shifts the second row by one square, which
        // makes the chequered pattern.
        MeshBuilder::AddQuad(*m, {x0, 0.04f, z0}, {x0, 0.04f, z0 + 1.f}, {x0 + w, 0.04f, z0 + 1.f},
                             {x0 + w, 0.04f, z0}, (c + row) % 2 ? kDark : kWhite);
      }
    }
    glm::mat4 frame(1.f);
    TrackProps::AddGantry(*m, frame, 2.f * kRoadHalf + 2.6f);
    m->MarkChanged();
    return m;
  }();
  return mesh;
}

void BuildChunk(GameObject& root, const RoadChunks& road, const RoadChunks::Chunk& chunk,
                const RoadChunks::Theme& theme, int index) {
  Show("Road", RoadMesh(theme), root.transform());
  Show("Props", PropsMesh(theme, index), root.transform());
  // The floor under the whole chunk and the ground beside it.
  GameObject* floor = GameObject::Create("Floor", root.transform());
  // One unit thick and centred at -0.5, so its top lies at height 0, level with the asphalt. Its
  // centre at half the length makes it start at z = 0 like the road mesh, since a chunk's origin
  // is at its near end.
  Box(floor, Vector3(2.f * kGroundHalf, 1.f, kLength), Vector3(0.f, -0.5f, kLength / 2), false);

  auto* item = root.AddComponent<RoadItem>();
  GameObject* items = GameObject::Create("Items", root.transform());
  for (std::size_t i = 0; i < chunk.items.size(); ++i) {
    // RoadItem gets the items in the order of the chunk's list, and their names carry the same
    // index.
    item->m_Obstacles.push_back(BuildItem(chunk.items[i], items->transform(), static_cast<int>(i)));
  }
  // A finish line is built into each chunk and handed to its RoadItem as m_End. The trigger is
  // wider than the road by 2 units on either side and 4 high, so a car near the kerb or in a hop
  // still crosses it.
  GameObject* end = Show("End", FinishMesh(), root.transform());
  end->transform()->SetLocalPosition(Vector3(0.f, 0.f, road.finishZ));
  Box(end, Vector3(2.f * kRoadHalf + 4.f, 4.f, 1.f), Vector3(0.f, 2.f, 0.f), true);
  end->AddComponent<EndTrigger>();
  item->m_End = end;
}

// ---- Cars

// Keeps a car's blob shadow on the road while the car is in the air, fading as it rises: what
// makes a hop read as a hop from the chase camera.
class GroundShadow : public engine::Component {
 public:
  engine::Ref<engine::BlobShadow> shadow;

  // Works in LateUpdate so that it sees the height the car reached in this frame's Update.
  void LateUpdate() override {
    if (!shadow) return;
    const float height = std::max(transform()->position().y, 0.f);
    // Taking the car's height off the lift cancels the rise that the shadow gets from its parent.
    // At a height of 1.5 the lift is -1.47 and the opacity 0.7 / 1.225, about 0.57; below the road
    // the height counts as 0.
    shadow->lift = kLift - height;
    shadow->opacity = kOpacity / (1.f + 0.15f * height);
  }

 private:
  static constexpr float kLift = 0.03f;
  static constexpr float kOpacity = 0.7f;
};

// The object's name is the path PlayerController::Awake looks up to fill m_goCrown, so a rename
// here must be made there too.
GameObject* Crown(engine::Transform* parent) {
  static MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    const Vector4 gold(1.f, 0.82f, 0.1f, 1.f);
    MeshBuilder::AddCylinder(*m, At({0, 0.15f, 0}, {1.1f, 0.3f, 1.1f}), gold, 10);
    for (int k = 0; k < 5; ++k) {
      // Five points spaced a fifth of a full turn apart, 72 degrees, on a circle of radius 0.45.
      const float a = k * 6.2832f / 5.f;
      MeshBuilder::AddCone(
          *m, At({0.45f * std::cos(a), 0.52f, 0.45f * std::sin(a)}, {0.32f, 0.45f, 0.32f}), gold,
          5);
    }
    // The jewel sits on the -z side, towards a camera that follows from behind.
    MeshBuilder::AddSphere(*m, At({0, 0.32f, -0.56f}, {0.2f, 0.2f, 0.08f}), kRed, 4, 6, true);
    m->MarkChanged();
    return m;
  }();
  GameObject* crown = Show("Crown", mesh, parent);
  crown->transform()->SetLocalPosition(Vector3(0.f, 2.3f, 0.f));
  return crown;
}

// The child names built here spell out kWheelLeftPath and kWheelRightPath (Mesh, WheelAnchor,
// WheelLeft or WheelRight). A changed name or level would leave the cars without skid marks.
void BuildCarBody(GameObject& root, engine::CarBodyType type, const Vector4& paint) {
  const auto dims = engine::CarModelBuilder::Of(type);
  GameObject* mesh = GameObject::Create("Mesh", root.transform());
  engine::CarModelBuilder::Build(*mesh, type, paint);
  GameObject* anchors = GameObject::Create("WheelAnchor", mesh->transform());
  for (const auto& [name, side] : {std::pair{"WheelLeft", -1.f}, std::pair{"WheelRight", 1.f}}) {
    GameObject* anchor = GameObject::Create(name, anchors->transform());
    // The anchors go on the rear axle, at the height SetSkidmarks uses for visible trails.
    anchor->transform()->SetLocalPosition(
        Vector3(side * dims.wheelX, PlayerController::kSkidShownY, -dims.axleZ));
  }
  // The shadow belongs to the Mesh child, but the follower goes on the root, whose height is the
  // one that changes in a hop.
  if (auto* shadow = mesh->GetComponent<engine::BlobShadow>()) {
    root.AddComponent<GroundShadow>()->shadow = shadow;
  }
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(10.f);
  body->SetDrag(1.f);
  body->SetAngularDrag(2.f);
  // One unit high and centred at 0.5, so the underside is level with the car's origin and the car
  // rests on the floor at y = 0.
  Box(&root, Vector3(dims.width, 1.f, dims.length), Vector3(0.f, 0.5f, 0.f), false);
}

}  // namespace

std::vector<engine::Prefab> RaceLook::ChunkTemplates(const RoadChunks& road) {
  std::vector<engine::Prefab> out;
  // The callbacks outlive this call, so they hold the road data through one shared copy instead of
  // a reference to the argument. Later changes to the caller's road do not reach them.
  auto shared = std::make_shared<RoadChunks>(road);
  for (std::size_t i = 0; i < road.chunks.size(); ++i) {
    engine::Prefab prefab;
    prefab.name = "Chunk" + road.chunks[i].name;
    prefab.build = [shared, i](GameObject& root) {
      // The level was read just before the road is built.
      const RoadChunks::Theme& theme = shared->ThemeOf(DataManager::playerLevel);
      BuildChunk(root, *shared, shared->chunks[i], theme, static_cast<int>(i));
    };
    // Templates follow the order of road.chunks, which PrefabManager::UseRoadOf relies on when it
    // turns chunk numbers into templates.
    out.push_back(std::move(prefab));
  }
  return out;
}

std::vector<engine::Prefab> RaceLook::PlayerTemplates() {
  // The hub's car models by number, each with the body the car table gives it and its own paint.
  std::vector<engine::Prefab> out;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  for (int n = 1; n <= kHubCarModels; ++n) {
    // Body and paint are looked up now and captured by value, so copies made later do not ask the
    // host again. Model n lands at index n - 1.
    const auto type = static_cast<engine::CarBodyType>(host.BodyTypeOfModel(n));
    const Vector4 paint = engine::CarModelBuilder::PaintColor(n);
    engine::Prefab prefab;
    prefab.name = "PlayerCar" + std::to_string(n);
    prefab.build = [type, paint](GameObject& root) {
      root.SetTag(GameManager::kPlayerTag);
      BuildCarBody(root, type, paint);
      Crown(root.transform());
      root.AddComponent<engine::AudioSource>();
      // Added last, because its Awake looks up the body, the audio source, the crown and the wheel
      // anchors, which must exist by then.
      root.AddComponent<PlayerController>();
    };
    out.push_back(std::move(prefab));
  }
  return out;
}

std::array<Vector4, RaceLook::kRivalTemplates> RaceLook::RivalPaints(const Vector4& playerPaint) {
  // Candidates in order of preference; the first four far enough from the player's paint win.
  static const Vector4 candidates[] = {
      {0.55f, 0.35f, 0.85f, 1.f}, {0.2f, 0.75f, 0.4f, 1.f},   {0.98f, 0.55f, 0.75f, 1.f},
      {0.95f, 0.95f, 0.95f, 1.f}, {0.15f, 0.45f, 0.95f, 1.f}, {0.95f, 0.75f, 0.15f, 1.f},
      {0.1f, 0.75f, 0.8f, 1.f},   {0.9f, 0.25f, 0.2f, 1.f},   {0.3f, 0.3f, 0.35f, 1.f}};
  std::array<Vector4, kRivalTemplates> out{};
  std::size_t n = 0;
  // When too few paints are far enough away, the demanded distance drops by 0.1 and the list is
  // gone through again. For a player in (0.9, 0.25, 0.2), the candidate (0.95, 0.75, 0.15) is
  // about 0.505 away: a limit of 0.6 turns it down and 0.5 lets it in. A paint equal to the
  // player's has distance 0 and is refused at every limit, as the loop ends before the limit
  // reaches 0.
  for (float apart = kRivalPaintApart; n < out.size() && apart > 0.f; apart -= 0.1f) {
    for (const Vector4& c : candidates) {
      if (n == out.size()) break;
      if (glm::length(Vector3(c) - Vector3(playerPaint)) < apart) continue;
      // Later passes meet the paints already taken again, so those are skipped to keep the rivals'
      // colours different.
      if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), c) !=
          out.begin() + static_cast<std::ptrdiff_t>(n))
        continue;
      out[n++] = c;
    }
  }
  return out;
}

std::vector<engine::Prefab> RaceLook::RivalTemplates(const Vector4& playerPaint) {
  static const engine::CarBodyType bodies[kRivalTemplates] = {
      engine::CarBodyType::SUV, engine::CarBodyType::Sedan, engine::CarBodyType::Roadster,
      engine::CarBodyType::MPV};
  const auto paints = RivalPaints(playerPaint);
  std::vector<engine::Prefab> out;
  for (int k = 0; k < kRivalTemplates; ++k) {
    engine::Prefab prefab;
    prefab.name = "Rival" + std::to_string(k + 1);
    // Body and paint are paired by position and copied into the callback, because the paints array
    // is gone by the time a rival is built. Every copy of one template therefore looks the same.
    prefab.build = [type = bodies[k], paint = paints[static_cast<std::size_t>(k)]](GameObject& root) {
      root.SetLayer(GameManager::kRivalLayer);
      BuildCarBody(root, type, paint);
      root.AddComponent<AIController>();
    };
    out.push_back(std::move(prefab));
  }
  return out;
}

engine::Prefab RaceLook::Skidmarks() {
  engine::Prefab prefab;
  prefab.name = "Skidmarks";
  prefab.build = [](GameObject& root) {
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->alignment = engine::TrailRenderer::Alignment::Ground;
    trail->time = 0.25f;
    trail->startWidth = trail->endWidth = 0.32f;
    trail->startColor = Vector4(0.1f, 0.1f, 0.12f, 0.22f);
    // The same colour with alpha 0, so the mark fades out along its length instead of ending in a
    // hard edge.
    trail->endColor = Vector4(0.1f, 0.1f, 0.12f, 0.f);
    trail->minVertexDistance = 0.8f;
    trail->maxPoints = 64;
  };
  return prefab;
}

engine::Prefab RaceLook::BoostFlame() {
  engine::Prefab prefab;
  prefab.name = "EffectAddSpeed";
  prefab.build = [](GameObject& root) {
    for (float side : {-0.5f, 0.5f}) {
      GameObject* jet = GameObject::Create("Flame", root.transform());
      jet->transform()->SetLocalPosition(Vector3(side, 0.45f, -2.3f));
      auto* flame = jet->AddComponent<engine::ParticleSystem>();
      flame->looping = true;
      flame->duration = 1.f;
      // Particles live in the car's space: at race speed, flames left in the world would fall
      // behind the car at once.
      flame->worldSpace = false;
      flame->rateOverTime = 60.f;
      flame->startLifetime = {0.15f, 0.3f};
      flame->startSpeed = {6.f, 10.f};
      flame->startSize = {0.35f, 0.6f};
      flame->startColor = Vector4(1.f, 0.85f, 0.3f, 1.f);
      flame->endColor = Vector4(1.f, 0.3f, 0.05f, 0.f);
      flame->endSizeFactor = 0.3f;
      flame->direction = Vector3(0.f, 0.1f, -1.f);
      flame->coneAngle = 12.f;
    }
  };
  return prefab;
}

engine::Prefab RaceLook::FinishConfetti() {
  engine::Prefab prefab;
  prefab.name = "FinishLineParticle";
  prefab.build = [](GameObject& root) {
    const Vector4 colours[] = {kYellow, kCyan, kRed, Vector4(0.5f, 1.f, 0.4f, 1.f)};
    // A system has one start colour here, so four of them on the same spot mix the colours.
    for (int k = 0; k < 4; ++k) {
      GameObject* burst = GameObject::Create("Confetti", root.transform());
      burst->transform()->SetLocalPosition(Vector3(0.f, 2.f, 0.f));
      auto* particles = burst->AddComponent<engine::ParticleSystem>();
      particles->duration = 2.f;
      // Three waves of 40, 30 and 20 pieces within 0.7 seconds: 90 for a colour and 360 in all.
      particles->bursts = {{0.f, 40}, {0.35f, 30}, {0.7f, 20}};
      particles->startLifetime = {1.4f, 2.2f};
      particles->startSpeed = {8.f, 14.f};
      particles->startSize = {0.35f, 0.6f};
      // A fountain over the car that rides along with it.
      particles->worldSpace = false;
      particles->startSpin = {-6.f, 6.f};
      particles->startColor = colours[k];
      particles->endColor = Vector4(Vector3(colours[k]), 0.f);
      particles->gravity = 9.f;
      particles->coneAngle = 40.f;
      particles->radius = 1.f;
    }
  };
  return prefab;
}

GameObject* RaceLook::Wind(engine::Transform* rig) {
  GameObject* wind = GameObject::Create("Wind", rig);
  // The streaks start 40 units ahead of the rig and fly back at 60 to 80 units per second for 0.5
  // to 0.8 seconds. They cover 30 to 64 units, so the slowest fade in front of the rig and the
  // fastest rush past it.
  wind->transform()->SetLocalPosition(Vector3(0.f, 3.f, 40.f));
  auto* streaks = wind->AddComponent<engine::ParticleSystem>();
  streaks->looping = true;
  streaks->playOnAwake = false;
  streaks->duration = 1.f;
  streaks->worldSpace = false;
  streaks->rateOverTime = 40.f;
  streaks->startLifetime = {0.5f, 0.8f};
  streaks->startSpeed = {60.f, 80.f};
  streaks->startSize = {0.12f, 0.24f};
  streaks->startColor = Vector4(1.f, 1.f, 1.f, 0.8f);
  streaks->endColor = Vector4(1.f, 1.f, 1.f, 0.f);
  streaks->direction = Vector3(0.f, 0.f, -1.f);
  streaks->coneAngle = 8.f;
  streaks->radius = 9.f;
  // Handed over inactive and with playOnAwake off, so the caller has to activate the object and
  // start the streaks itself.
  wind->SetActive(false);
  return wind;
}

}  // namespace GameBallRace
