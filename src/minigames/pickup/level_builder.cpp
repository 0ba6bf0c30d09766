/*
 * Turns one slot's LevelData into a playable scene under a root object. The data's shares of the
 * road become distances along a measured centre line, and those become points and directions for
 * lanes, crossings, stops, zones and the finish. Fixed decoration is collected in one props mesh
 * and night lights in a glow mesh, while things that move, trigger or switch get objects of their
 * own. Crossings, stops and the finish also note the stretch they occupy, so the roadside scenery
 * has to come after them. Templates wraps the build into one prefab per slot.
 */
#include "minigames/pickup/level_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/follow_path.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "minigames/pickup/crossing_signal.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_mesh_builder.h"
#include "engine/render/shader.h"
#include "engine/render/track_props.h"
#include "engine/time/time.h"
#include "minigames/pickup/car_templates.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/enemy_car_manager.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/enemy_train_manager.h"
#include "minigames/pickup/festival_manager.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/level_slot.h"
#include "minigames/pickup/tips_trigger.h"

namespace PickMeUp {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr float kPi = 3.14159265f;
constexpr Vector3 kUp{0.f, 1.f, 0.f};

// A polyline measured along its length.
struct Line {
  std::vector<Vector3> points;
  // running[i] is the distance from the first point to points[i], so it starts at 0 and never
  // falls. SegmentAt relies on that order for its binary search.
  std::vector<float> running;

  explicit Line(std::vector<Vector3> p) : points(std::move(p)) {
    running.assign(points.size(), 0.f);
    for (size_t i = 1; i < points.size(); ++i) running[i] = running[i - 1] + glm::length(points[i] - points[i - 1]);
  }
  float length() const { return running.empty() ? 0.f : running.back(); }
  size_t SegmentAt(float d) const {
    // Finds the first point beyond d and steps back one. With running {0, 3, 7}, d = 2 gives
    // segment 0 and d = 3 gives segment 1; d = 7 would give 2 and is capped to 1, the last
    // segment. The cap needs at least two points, since the subtraction is unsigned.
    const auto it = std::upper_bound(running.begin(), running.end(), d);
    const size_t i = it == running.begin() ? 0 : static_cast<size_t>(it - running.begin()) - 1;
    return std::min(i, points.size() - 2);
  }
  Vector3 At(float d) const {
    d = std::clamp(d, 0.f, length());
    const size_t i = SegmentAt(d);
    const float span = running[i + 1] - running[i];
    // Two equal points make a segment of length 0; t is then 0 and the first of them is returned.
    // With running {0, 3, 7}, d = 5 lies in a span of 4 and gives t = 0.5.
    const float t = span > 0.f ? (d - running[i]) / span : 0.f;
    return points[i] + (points[i + 1] - points[i]) * t;
  }
  Vector3 Tangent(float d) const {
    // On a joint this is the direction of the segment that follows, and at the far end that of the
    // last segment. Distances outside the line take the nearest end's direction.
    const size_t i = SegmentAt(std::clamp(d, 0.f, length()));
    return engine::Normalized(points[i + 1] - points[i]);
  }
};

// The result is flat and as long as a level `forward`: (0, 0, 1) gives (1, 0, 0). The player's
// lane lies on this side of the centre line, the rival's on the opposite one.
Vector3 RightOf(const Vector3& forward) { return {forward.z, 0.f, -forward.x}; }

// A stable pseudo-random number in [0, 1) per level and index: the scenery of a slot is the
// same every time it is built.
float Hash01(int slot, int i) {
  // Unsigned arithmetic, so the products wrap by definition. The low 24 bits are divided by 2^24,
  // which a float holds exactly, so the result stays below 1 and `Hash01(...) * 5` cast to int is
  // 0 to 4.
  uint32_t h = static_cast<uint32_t>(slot) * 2654435761u ^ static_cast<uint32_t>(i) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.f;
}

GameObject* Trigger(const char* name, const char* tag, engine::Transform* parent, const Vector3& at,
                    const Vector3& forward, const Vector3& size) {
  // `size` is across, up and along `forward`, in that order. A null tag leaves the object's tag as
  // it was created.
  GameObject* o = GameObject::Create(name, parent);
  if (tag) o->SetTag(tag);
  o->transform()->SetPosition(at);
  o->transform()->SetRotation(engine::LookRotation(forward));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // Raised by half its height, so the box stands on `at` instead of being sunk halfway into the
  // ground.
  box->SetCenter({0.f, size.y * 0.5f, 0.f});
  box->SetIsTrigger(true);
  return o;
}

engine::MaterialPtr SceneryGlowMaterial() {
  // Made on the first call and then shared by each level built afterwards, so a change to it shows
  // in all of them.
  static engine::MaterialPtr m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  return m;
}

// ---------------------------------------------------------------------------------------------
// Scenery pieces, added to one mesh.

void AddHouse(engine::Mesh& m, Vector3 at, float yaw, float size, int slot, int i) {
  static const Vector4 walls[] = {{0.98f, 0.88f, 0.7f, 1.f}, {0.75f, 0.88f, 0.98f, 1.f}, {0.98f, 0.76f, 0.78f, 1.f},
                                  {0.86f, 0.95f, 0.78f, 1.f}, {0.96f, 0.96f, 0.92f, 1.f}};
  static const Vector4 roofs[] = {{0.82f, 0.3f, 0.25f, 1.f}, {0.3f, 0.42f, 0.7f, 1.f}, {0.45f, 0.32f, 0.28f, 1.f}};
  // Different multipliers of i keep the wall and roof picks apart. Both sides of the road pass the
  // same i, so two houses facing each other share their colours.
  const Vector4 wall = walls[static_cast<int>(Hash01(slot, i * 7) * 5) % 5];
  const Vector4 roof = roofs[static_cast<int>(Hash01(slot, i * 11) * 3) % 3];
  // Local +z is the front: the door and windows below sit on that face, and the caller's yaw turns
  // it to the road.
  const glm::mat4 frame = glm::translate(glm::mat4(1.f), at) * glm::rotate(glm::mat4(1.f), glm::radians(yaw), kUp);
  const float w = 6.f * size, d = 5.f * size, h = 3.6f * size;
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({0, h * 0.5f, 0}, {w, h, d}), wall);
  // A pitched roof: a box turned 45 degrees about the ridge, squashed.
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({0, h + 0.2f, 0}, {w * 1.08f, d * 0.5f, d * 0.5f}, {45.f, 0, 0}),
                      roof);
  // The door is 0.1 deep and centred 0.02 outside the wall, so it stands out by 0.07 and does not
  // flicker against the wall's own face.
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({-w * 0.2f, h * 0.32f, d * 0.5f + 0.02f}, {1.f * size, 1.8f * size, 0.1f}),
                      {0.45f, 0.3f, 0.22f, 1.f});
  for (float x : {0.12f, 0.32f}) {
    MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({w * x, h * 0.55f, d * 0.5f + 0.02f}, {1.f * size, 0.9f * size, 0.1f}),
                        {0.55f, 0.78f, 0.95f, 1.f});
  }
}

void AddPerson(engine::Mesh& m, Vector3 at, int slot, int i) {
  static const Vector4 shirts[] = {{0.95f, 0.3f, 0.35f, 1.f}, {0.3f, 0.6f, 0.98f, 1.f}, {0.98f, 0.8f, 0.2f, 1.f},
                                   {0.45f, 0.85f, 0.4f, 1.f}, {0.8f, 0.45f, 0.95f, 1.f}};
  const Vector4 shirt = shirts[static_cast<int>(Hash01(slot, i * 13) * 5) % 5];
  // `at` is the point between the feet: legs, body and head are stacked upwards from it.
  MeshBuilder::AddCylinder(m, MeshBuilder::Placement(at + Vector3(0, 0.45f, 0), {0.42f, 0.9f, 0.42f}), {0.25f, 0.28f, 0.4f, 1.f}, 8);
  MeshBuilder::AddCylinder(m, MeshBuilder::Placement(at + Vector3(0, 1.2f, 0), {0.6f, 0.7f, 0.5f}), shirt, 8);
  MeshBuilder::AddSphere(m, MeshBuilder::Placement(at + Vector3(0, 1.8f, 0), Vector3(0.46f)), {0.98f, 0.82f, 0.66f, 1.f}, 5, 8, true);
}

// A bus shelter facing the road along `forward`, its back away from the road (towards -side).
void AddStop(engine::Mesh& m, Vector3 at, Vector3 forward, int slot, int index) {
  const Vector3 right = RightOf(forward);
  // The yaw turns local +z onto `forward`, which puts local +x on RightOf(forward): for (1, 0, 0)
  // it is 90 degrees. The back wall at negative x is therefore on the side away from the road only
  // when the stop stands left of it.
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  const glm::mat4 frame = glm::translate(glm::mat4(1.f), at) * glm::rotate(glm::mat4(1.f), glm::radians(yaw), kUp);
  const Vector4 frameColour{0.2f, 0.5f, 0.85f, 1.f};
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({0, 0.06f, 0}, {2.6f, 0.12f, 5.f}), {0.82f, 0.82f, 0.8f, 1.f});
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({-1.1f, 1.3f, 0}, {0.15f, 2.6f, 4.4f}), {0.7f, 0.88f, 0.98f, 1.f});
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({-0.2f, 2.7f, 0}, {2.2f, 0.18f, 4.8f}), frameColour);
  for (float z : {-2.2f, 2.2f}) MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({-1.1f, 1.35f, z}, {0.2f, 2.7f, 0.2f}), frameColour);
  // The sign: a pole with a yellow disc.
  MeshBuilder::AddCylinder(m, frame * MeshBuilder::Placement({0.9f, 1.5f, 2.7f}, {0.14f, 3.f, 0.14f}), {0.5f, 0.5f, 0.55f, 1.f}, 6);
  MeshBuilder::AddCylinder(m, frame * MeshBuilder::Placement({0.9f, 3.1f, 2.7f}, {1.f, 0.12f, 1.f}, {90.f, 0, 0}), {1.f, 0.82f, 0.1f, 1.f}, 12);
  for (int p = 0; p < 3; ++p) {
    // The three stand 1.3 apart along the road, one on either side of the middle. Steps of 5 per
    // stop keep the shirt picks of neighbouring stops apart, as stop 0 uses 0 to 2 and stop 1 uses
    // 5 to 7.
    const Vector3 spot = at + forward * (static_cast<float>(p) - 1.f) * 1.3f + right * 0.3f;
    AddPerson(m, spot, slot, index * 5 + p);
  }
}

// Rails and sleepers along `line` from a to b.
void AddTrack(engine::Mesh& m, Vector3 a, Vector3 b) {
  // The two ends must differ, or there is no direction to lay the track in. The frame sits at
  // their midpoint, so the pieces below run from -length / 2 to length / 2 on local z.
  const Vector3 along = engine::Normalized(b - a);
  const float length = glm::length(b - a);
  const float yaw = glm::degrees(std::atan2(along.x, along.z));
  const glm::mat4 frame = glm::translate(glm::mat4(1.f), (a + b) * 0.5f) * glm::rotate(glm::mat4(1.f), glm::radians(yaw), kUp);
  MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({0, 0.03f, 0}, {5.2f, 0.06f, length}), {0.62f, 0.56f, 0.5f, 1.f});
  for (float z = -length * 0.5f; z < length * 0.5f; z += 1.4f) {
    MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({0, 0.1f, z}, {3.8f, 0.12f, 0.5f}), {0.45f, 0.3f, 0.2f, 1.f});
  }
  for (float x : {-1.f, 1.f}) {
    MeshBuilder::AddBox(m, frame * MeshBuilder::Placement({x, 0.22f, 0}, {0.16f, 0.16f, length}), {0.7f, 0.72f, 0.76f, 1.f});
  }
}

// Red-and-white striped boards across a lane where it meets a hazard.
void AddWarningBand(engine::Mesh& m, Vector3 centre, Vector3 forward, float width) {
  const Vector3 right = RightOf(forward);
  const int stripes = 8;
  for (int i = 0; i < stripes; ++i) {
    // Each stripe is an eighth of the width, laid from left to right starting with red: a width of
    // 4.2 gives stripes of 0.525.
    const float x0 = -width * 0.5f + width * static_cast<float>(i) / stripes;
    const float x1 = x0 + width / stripes;
    const Vector4 c = i % 2 ? Vector4(0.98f, 0.98f, 0.98f, 1.f) : Vector4(0.92f, 0.16f, 0.14f, 1.f);
    // Just above the road surface, which is lifted by 0.04; at the same height the two would
    // flicker.
    const Vector3 y(0.f, 0.075f, 0.f);
    const Vector3 a = centre + right * x0 - forward * 0.5f + y, b = centre + right * x0 + forward * 0.5f + y;
    const Vector3 cc = centre + right * x1 + forward * 0.5f + y, d = centre + right * x1 - forward * 0.5f + y;
    MeshBuilder::AddQuad(m, a, b, cc, d, c);
  }
}

void AddZebra(engine::Mesh& m, Vector3 centre, Vector3 along, float width) {
  const Vector3 across = RightOf(along);
  // Stripes 0.6 wide with gaps of 0.6, the first 0.5 in from the left edge. A width of 10 gives
  // eight, from -4.5 to 4.5, so both edges keep the same margin.
  for (float x = -width * 0.5f + 0.5f; x < width * 0.5f; x += 1.2f) {
    const Vector3 y(0.f, 0.07f, 0.f);
    const Vector3 a = centre + across * x - along * 1.2f + y, b = centre + across * x + along * 1.2f + y;
    const Vector3 c = centre + across * (x + 0.6f) + along * 1.2f + y, d = centre + across * (x + 0.6f) - along * 1.2f + y;
    MeshBuilder::AddQuad(m, a, b, c, d, {0.96f, 0.96f, 0.94f, 1.f});
  }
}

// A lit crossing lamp, seen from the chase camera's height: a bright bulb in a pale halo, red at
// a railway crossing, amber at a road crossing.
engine::MeshPtr CrossingLampMesh(bool railway) {
  static engine::MeshPtr meshes[2];
  // A reference into the array, so the assignment at the end fills the cache. Each kind is built
  // once, and its lamps share that mesh.
  engine::MeshPtr& mesh = meshes[railway ? 1 : 0];
  if (mesh) return mesh;
  auto m = std::make_shared<engine::Mesh>();
  const Vector4 bulb = railway ? Vector4(1.f, 0.12f, 0.08f, 1.f) : Vector4(1.f, 0.7f, 0.05f, 1.f);
  MeshBuilder::AddSphere(*m, MeshBuilder::Placement({0.f, 0.f, 0.f}, Vector3(0.75f)), bulb, 4, 8);
  MeshBuilder::AddSphere(*m, MeshBuilder::Placement({0.f, 0.f, 0.f}, Vector3(1.5f, 0.2f, 1.5f)), glm::mix(bulb, Vector4(1.f), 0.45f), 4, 8);
  m->MarkChanged();
  mesh = m;
  return mesh;
}

// Two lamps on posts either side of the road before a crossing, dark until its signal lights them.
CrossingSignal* AddCrossingSignal(const std::string& name, GameObject& parent, engine::Mesh& props, Vector3 p,
                                  Vector3 forward, float reach, bool railway) {
  GameObject* signalObject = GameObject::Create(name, parent.transform());
  auto* signal = signalObject->AddComponent<CrossingSignal>();
  signal->crossing = p;
  signal->warnDistance = reach;
  signal->bell = railway;
  int lampIndex = 0;
  for (float side : {-1.f, 1.f}) {
    // At a road crossing both posts stand 8 before it. At a railway they stand diagonally, the
    // right one 4 before the track and the left one 4 past it.
    const Vector3 post = p + RightOf(forward) * side * (LevelBuilder::kRoadWidth * 0.5f + 2.f) - forward * (railway ? side * 4.f : 8.f);
    MeshBuilder::AddCylinder(props, MeshBuilder::Placement(post + Vector3(0, 1.6f, 0), {0.25f, 3.2f, 0.25f}), {0.96f, 0.96f, 0.96f, 1.f}, 8);
    // A dark housing with a lamp in it that the signal lights in turn with the other post's.
    MeshBuilder::AddBox(props, MeshBuilder::Placement(post + Vector3(0, 3.3f, 0), {1.4f, 0.7f, 0.25f}), {0.12f, 0.12f, 0.14f, 1.f});
    // The lamp is an object of its own, unlike the post and housing merged into `props`, because
    // the signal has to switch it on and off. The index also ties it to its slot in signal->lamps.
    GameObject* lamp = engine::TrackProps::Place("Lamp" + std::to_string(lampIndex), CrossingLampMesh(railway), signalObject->transform());
    lamp->transform()->SetPosition(post + Vector3(0, 3.3f, 0));
    lamp->SetActive(false);
    signal->lamps[lampIndex++] = lamp;
  }
  return signal;
}

void AddStreetLamp(engine::Mesh& m, engine::Mesh& glow, Vector3 at, Vector3 towardsRoad, bool night) {
  MeshBuilder::AddCylinder(m, MeshBuilder::Placement(at + Vector3(0, 2.5f, 0), {0.2f, 5.f, 0.2f}), {0.35f, 0.37f, 0.42f, 1.f}, 6);
  // The arm is 1.2 long and the lamp hangs at its end, so `towardsRoad` should be a level unit
  // vector.
  const Vector3 head = at + towardsRoad * 1.2f + Vector3(0, 5.f, 0);
  MeshBuilder::AddBox(m, MeshBuilder::Placement(at + towardsRoad * 0.6f + Vector3(0, 5.f, 0), {1.2f, 0.2f, 0.2f}),
                      {0.35f, 0.37f, 0.42f, 1.f});
  MeshBuilder::AddSphere(m, MeshBuilder::Placement(head, Vector3(0.6f)),
                         night ? Vector4(1.f, 0.95f, 0.7f, 1.f) : Vector4(0.9f, 0.9f, 0.85f, 1.f), 4, 8, true);
  // By day the lamp adds nothing to `glow`, which then stays empty for the whole level.
  if (!night) return;
  MeshBuilder::AddSphere(glow, MeshBuilder::Placement(head, Vector3(1.1f)), {1.f, 0.92f, 0.6f, 0.6f}, 4, 8);
  // A warm pool of light on the ground under the lamp.
  const Vector3 c = head - Vector3(0, 4.95f, 0);
  // A fan of twelve slices of 30 degrees, 3.6 in radius. It lies at y = 0.05 for a lamp standing
  // at 0, just above the road's 0.04, so that it shows on both asphalt and grass.
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    const float a0 = 2.f * kPi * static_cast<float>(i) / n, a1 = 2.f * kPi * static_cast<float>(i + 1) / n;
    const Vector3 p0 = c + Vector3(std::cos(a0), 0, std::sin(a0)) * 3.6f;
    const Vector3 p1 = c + Vector3(std::cos(a1), 0, std::sin(a1)) * 3.6f;
    // The centre is passed twice, which folds the quad into a triangle.
    MeshBuilder::AddQuad(glow, c, p1, p0, c, {1.f, 0.9f, 0.55f, 0.3f});
  }
}

// ---------------------------------------------------------------------------------------------

struct Hazard {
  float along;  // distance along the centre line
  // Reach of the stretch to either side of `along`; isClear adds the caller's margin to it.
  float halfWidth;
};

void ApplyLook(const LevelData& data) {
  // Without a FestivalManager the numbers below stand in for it. They equal that class's defaults,
  // so a change to one needs the same change in the other.
  FestivalManager* festival = FestivalManager::Instance;
  if (festival) festival->festivalType = data.night ? FestivalType::Night : FestivalType::Common;
  // The sun and the camera belong to the scene and not to the level's root. Destroying a level
  // does not restore them, so both the day and the night values are written on each build.
  if (GameObject* sun = GameObject::Find("Directional Light")) {
    if (auto* light = sun->GetComponent<engine::DirectionalLight>()) {
      light->intensity = data.night ? (festival ? festival->nightSceneLight : 0.35f) : (festival ? festival->commonSceneLight : 1.f);
      light->ambientColor = data.night ? (festival ? festival->nightAmbientColor : Vector4(0.16f, 0.18f, 0.34f, 1.f))
                                       : (festival ? festival->commonAmbientColor : Vector4(0.52f, 0.55f, 0.62f, 1.f));
      light->color = data.night ? Vector4(0.7f, 0.75f, 1.f, 1.f) : Vector4(1.f, 0.98f, 0.94f, 1.f);
    }
  }
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->backgroundColor = Vector4(data.sky, 1.f);
  }
}

}  // namespace

std::vector<Vector3> LevelBuilder::CentreLine(const std::vector<Vector2>& control) {
  std::vector<Vector3> pts;
  // The data's y is the world's z; the road lies flat at height 0.
  for (const Vector2& p : control) pts.emplace_back(p.x, 0.f, p.y);
  if (pts.size() < 2) return pts;
  // Catmull-Rom through the control points, ends doubled.
  std::vector<Vector3> dense;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    // At either end the missing neighbour is replaced by the end point itself: with four points,
    // the last segment uses 1, 2, 3, 3.
    const Vector3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, pts.size() - 1)];
    // About one step per 2 units, and at least two: a 10-unit segment gets 5, a 3-unit one gets 2.
    const int steps = std::max(2, static_cast<int>(glm::length(p2 - p1) / 2.f));
    for (int s = 0; s < steps; ++s) {
      // t starts at 0, where the formula gives exactly p1, and stops short of 1. The next segment
      // supplies p2, so no point is doubled, and the very last one is added after the loop.
      const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      dense.push_back(0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                              (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3));
    }
  }
  dense.push_back(pts.back());
  return engine::RoadMeshBuilder::Resample(dense, false, 1.f);
}

void LevelBuilder::Build(GameObject& root, const LevelData& data, int slot) {
  // Order matters further down: the lanes need the centre line, and the scenery needs the `clear`
  // list filled by the crossings, stops and finish.
  ApplyLook(data);
  engine::Transform* parent = root.transform();
  // Line needs two points or more, so data.road must hold at least two control points.
  const Line centre(CentreLine(data.road));
  const float length = centre.length();
  std::vector<Vector3> mainLane, aiLane;
  for (size_t i = 0; i < centre.points.size(); ++i) {
    const Vector3 forward = centre.Tangent(centre.running[i]);
    // Each centre point is shifted sideways by its own tangent, so both lanes have as many points
    // as the centre line and run in the same direction.
    mainLane.push_back(centre.points[i] + RightOf(forward) * kLaneOffset);
    aiLane.push_back(centre.points[i] - RightOf(forward) * kLaneOffset);
  }
  // Measured separately because on a bend a lane is longer or shorter than the centre line. The
  // slow zones and the finish are shares of this length; crossings, stops and tips are shares of
  // `length`.
  const Line main(mainLane);

  // GameManager takes this component from the instance's root, so it must sit on `root` and not on
  // a child.
  auto* config = root.AddComponent<LevelConfig>();
  GameObject* mainPath = GameObject::Create("MainPath", parent);
  config->splineMainPath = mainPath->AddComponent<engine::FollowPath>();
  config->splineMainPath->SetPoints(mainLane);
  GameObject* aiPath = GameObject::Create("AIPath", parent);
  config->splineAIPath = aiPath->AddComponent<engine::FollowPath>();
  config->splineAIPath->SetPoints(aiLane);

  // The ground, solid for cars knocked loose in a crash.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& p : centre.points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vector3 middle = (lo + hi) * 0.5f;
  // A square from half the road's longer extent plus a margin of 120: a road 40 by 600 gives 420
  // each way.
  const float half = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f + 120.f;
  GameObject* ground = GameObject::Create("Ground", parent);
  ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
  // The box is 1 thick, so its top is exactly at y = 0, level with the grass.
  ground->transform()->SetPosition({middle.x, -0.5f, middle.z});
  ground->AddComponent<engine::BoxCollider>()->SetSize({half * 2.f, 1.f, half * 2.f});
  {
    auto grass = std::make_shared<engine::Mesh>();
    const Vector4 g(data.ground, 1.f);
    MeshBuilder::AddBox(*grass, MeshBuilder::Placement({middle.x, -0.05f, middle.z}, {half * 2.f, 0.1f, half * 2.f}), g);
    // Mowing stripes across the level.
    const Vector4 g2(data.ground * 0.92f, 1.f);
    for (float z = middle.z - half; z < middle.z + half; z += 16.f) {
      // Every second strip of 8 units is covered. The stripe's top is 0.01 above the grass, enough
      // to keep the two from flickering.
      MeshBuilder::AddBox(*grass, MeshBuilder::Placement({middle.x, -0.04f, z + 4.f}, {half * 2.f, 0.1f, 8.f}), g2);
    }
    grass->MarkChanged();
    engine::TrackProps::Place("Grass", grass, parent);
  }

  // The road, with pavements for kerbs.
  engine::RoadStyle style;
  style.width = kRoadWidth;
  style.kerbWidth = 1.4f;
  style.kerbStripeLength = 3.f;
  style.kerbWidth = 1.1f;
  style.kerbA = {0.72f, 0.7f, 0.66f, 1.f};
  style.kerbB = {0.8f, 0.78f, 0.74f, 1.f};
  style.asphalt = data.night ? Vector4(0.3f, 0.32f, 0.38f, 1.f) : Vector4(0.4f, 0.42f, 0.47f, 1.f);
  style.lift = 0.04f;
  {
    // The road runs on behind the start line, so the start view shows no end of it.
    std::vector<Vector3> shown;
    // Uses the first point's x and runs along z up to 0, so the road data must begin at z = 0 and
    // head along +z. The start line's fixed direction expects the same.
    for (float z = -60.f; z < 0.f; z += 2.f) shown.emplace_back(centre.points.front().x, 0.f, z);
    shown.insert(shown.end(), centre.points.begin(), centre.points.end());
    // ... and on past the end, where a winner rolls out.
    const Vector3 endForward = centre.Tangent(length);
    // Follows the last tangent for 80 units. Both extensions are drawn road alone: the lanes,
    // `length` and the shares measured on it still end with the centre line.
    for (float d = 2.f; d <= 80.f; d += 2.f) shown.push_back(centre.points.back() + endForward * d);
    engine::TrackProps::Place("Road", engine::RoadMeshBuilder::Build(shown, false, style), parent);
    engine::TrackProps::Place("StartLine", engine::RoadMeshBuilder::StartLine(centre.points.front() + Vector3(0, 0.03f, -2.6f),
                                                                          {0.f, 0.f, 1.f}, kRoadWidth, 9, 2, 0.06f),
                              parent);
  }

  // Kept apart from `glow` because that mesh gets a transparent material of its own at the end.
  auto props = std::make_shared<engine::Mesh>();
  auto glow = std::make_shared<engine::Mesh>();
  std::vector<Hazard> clear;  // stretches of roadside kept free of scenery

  // Traffic crossings.
  int index = 0;
  for (const CrossingData& c : data.traffic) {
    const float d = c.at * length;
    const Vector3 p = centre.At(d);
    const Vector3 forward = centre.Tangent(d);
    const float a = glm::radians(c.angle);
    // An angle of 0 crosses the road squarely; a positive one leans the crossing forward, so 30
    // gives about 0.87 right and 0.5 ahead.
    const Vector3 across = engine::Normalized(RightOf(forward) * std::cos(a) + forward * std::sin(a));
    // `side` is where the cars come from and has to be 1 or -1: with 1 the start lies on the right
    // and the travel runs to the left.
    const Vector3 travel = across * static_cast<float>(-c.side);
    // Moves the cars off the cross road's middle to their own right. Both ends get the same shift,
    // so the path stays parallel to the road.
    const Vector3 laneShift = RightOf(travel) * kCrossingLaneOffset;
    const Vector3 start = p - travel * kTrafficReach + laneShift;
    const Vector3 end = p + travel * kTrafficReach + laneShift;
    engine::RoadStyle cross = style;
    cross.width = 7.f;
    cross.kerbWidth = 0.9f;
    // Lower than the main road's 0.04, so the main road covers the cross road where they meet and
    // the two surfaces do not flicker.
    cross.lift = 0.02f;
    cross.centreLine = true;
    // Drawn 30 units past the cars' start and end on either side, so that they appear and leave on
    // the road and not at its edge.
    engine::TrackProps::Place("CrossRoad" + std::to_string(index),
                              engine::RoadMeshBuilder::Build({p - across * (kTrafficReach + 30.f), p + across * (kTrafficReach + 30.f)},
                                                             false, cross),
                              parent);
    AddZebra(*props, p - forward * 6.5f, forward, kRoadWidth);
    CrossingSignal* signal = AddCrossingSignal("TrafficSignal" + std::to_string(index), root, *props, p, forward, kTrafficReach, false);
    // Dark again once the car is close enough to be seen on the road.
    signal->warnNear = kTrafficInSight;
    signal->travel = travel;
    GameObject* spawner = GameObject::Create("EnemyCarManager" + std::to_string(index), parent);
    spawner->transform()->SetPosition(start);
    auto* manager = spawner->AddComponent<EnemyCarManager>();
    signal->spawner = spawner->transform();
    GameObject* s = GameObject::Create("StartPoint", spawner->transform());
    s->transform()->SetPosition(start);
    GameObject* e = GameObject::Create("EndPoint", spawner->transform());
    e->transform()->SetPosition(end);
    GameObject* pathObject = GameObject::Create("CrossPath", parent);
    auto* path = pathObject->AddComponent<engine::FollowPath>();
    // World points, running start to end, so a car follows the straight line in the direction of
    // `travel`.
    path->SetPoints({start, end});
    manager->startPoint = s->transform();
    manager->endPoint = e->transform();
    manager->splinePath = path;
    manager->spawnCarRate = c.rate;
    manager->spawnCarSpeed = c.speed;
    // The first car comes `delay` seconds after the level is built.
    manager->timeLastAdFinished = static_cast<float>(engine::Time::time()) + c.delay - c.rate;
    // Together with the scenery's margin of 5 this keeps 14 units free on either side of the
    // crossing.
    clear.push_back({d, 9.f});
    ++index;
  }

  // Railway crossings.
  index = 0;
  for (const CrossingData& c : data.trains) {
    const float d = c.at * length;
    const Vector3 p = centre.At(d);
    const Vector3 forward = centre.Tangent(d);
    const float a = glm::radians(c.angle);
    const Vector3 across = engine::Normalized(RightOf(forward) * std::cos(a) + forward * std::sin(a));
    const Vector3 travel = across * static_cast<float>(-c.side);
    // No lane shift as for the cars: a train runs down the middle of the track, where AddTrack
    // lays the rails.
    const Vector3 start = p - travel * kTrainReach;
    const Vector3 end = p + travel * kTrainReach;
    AddTrack(*props, p - across * (kTrainReach + 30.f), p + across * (kTrainReach + 30.f));
    AddWarningBand(*props, p - forward * 5.f, forward, kRoadWidth);
    AddWarningBand(*props, p + forward * 5.f, forward, kRoadWidth);
    CrossingSignal* signal = AddCrossingSignal("CrossingSignal" + std::to_string(index), root, *props, p, forward, kTrainReach, true);
    signal->travel = travel;
    GameObject* spawner = GameObject::Create("EnemyTrainManager" + std::to_string(index), parent);
    // The rotation below looks along travel x up, which leaves the x axis on `travel`: for travel
    // (1, 0, 0) the product is (0, 0, 1), the unturned heading.
    spawner->transform()->SetPosition(start);
    // The spawner's x axis runs along the track, the way the trains go.
    spawner->transform()->SetRotation(engine::LookRotation(glm::cross(travel, kUp)));
    auto* manager = spawner->AddComponent<EnemyTrainManager>();
    signal->spawner = spawner->transform();
    GameObject* s = GameObject::Create("StartPoint", spawner->transform());
    s->transform()->SetPosition(start);
    GameObject* e = GameObject::Create("EndPoint", spawner->transform());
    e->transform()->SetPosition(end);
    manager->startPoint = s->transform();
    manager->endPoint = e->transform();
    manager->spawnCarRate = c.rate;
    manager->spawnCarSpeed = c.speed;
    // Set back so that a full gap of `rate` ends `delay` seconds from now: at time 10, a rate of 6
    // and a delay of 2 give 6, and 6 + 6 is 12.
    manager->timeLastAdFinished = static_cast<float>(engine::Time::time()) + c.delay - c.rate;
    // A train removes itself on touching this, so it has to lie on the track at the end of the
    // run, facing along it.
    Trigger("StationEnd", EnemyTrain::kStationEndTag, parent, end, travel, {8.f, 6.f, 4.f});
    clear.push_back({d, 10.f});
    ++index;
  }

  // The rival's passenger stops, with their shelters on its side of the road.
  index = 0;
  for (float share : data.stops) {
    const float d = share * length;
    const Vector3 forward = centre.Tangent(d);
    // The trigger lies on the rival's lane, left of the centre, and is 3 wide, narrow enough to
    // mark that lane and not the whole road.
    const Vector3 lane = centre.At(d) - RightOf(forward) * kLaneOffset;
    GameObject* stop = Trigger("PassengerStop", EnemyCar::kStopTag, parent, lane, forward, {3.f, 3.f, 0.6f});
    const Vector3 shelter = centre.At(d) - RightOf(forward) * (kRoadWidth * 0.5f + 2.6f);
    // The one who boards waits at the kerb, in front of the shelter.
    auto passenger = std::make_shared<engine::Mesh>();
    // Built around the origin in a mesh of its own, since this one walks to the car and cannot be
    // part of the props. The offset of 97 gives a pick separate from those of the first shelters'
    // waiting people.
    AddPerson(*passenger, Vector3(0.f), slot, 97 + index);
    passenger->MarkChanged();
    // Has to be a child of the trigger under exactly this name, as that is how the rival's
    // passenger is identified.
    GameObject* walker = engine::TrackProps::Place(EnemyCar::kPassengerChild, passenger, stop->transform());
    walker->transform()->SetPosition(centre.At(d) - RightOf(forward) * (kRoadWidth * 0.5f + 0.7f));
    // The index moves on here, after the passenger above has used it, so both belong to the same
    // stop.
    AddStop(*props, shelter, forward, slot, index++);
    clear.push_back({d, 4.f});
  }

  // Deceleration zones on the player's lane: a striped hump where the car must crawl.
  for (const ZoneData& zone : data.slow) {
    // A share of the player's lane and not of the centre line, so that trigger and stripes land on
    // that lane.
    const float d = zone.at * main.length();
    const Vector3 forward = main.Tangent(d);
    Trigger("Deceleration", "Deceleration", parent, main.At(d), forward, {4.f, 3.f, 1.f});
    for (int k = 0; k < 3; ++k) {
      // Bands at d, d + 2.2 and d + 4.4: the first lies on the trigger and the others follow it.
      // They share the direction taken at d.
      AddWarningBand(*props, main.At(d + static_cast<float>(k) * 2.2f), forward, 4.2f);
    }
  }

  // Hint triggers across both lanes.
  for (const TipData& tip : data.tips) {
    const float d = tip.at * length;
    GameObject* trigger = Trigger("TipsTrigger", nullptr, parent, centre.At(d), centre.Tangent(d), {kRoadWidth, 3.f, 1.f});
    // The number is cast without a check, so the level data must use the values of TipsState.
    trigger->AddComponent<TipsTrigger>()->m_tipsState = static_cast<TipsState>(tip.state);
  }

  // The finish: the "EndRoad" trigger across the road where the main lane reaches the slot's
  // finish share, under a gantry, on a chequered line.
  {
    const float d = FinishShare(slot) * main.length();
    const Vector3 forward = main.Tangent(d);
    // The main lane is the centre shifted right by kLaneOffset, so taking the shift off again puts
    // the trigger, line and gantry in the middle of the road.
    const Vector3 at = main.At(d) - RightOf(forward) * kLaneOffset;
    // Two units wider than the road, so a car near either edge still crosses it.
    Trigger("EndRoad", LevelConfig::kEndRoadTag, parent, at, forward, {kRoadWidth + 2.f, 4.f, 1.2f});
    engine::TrackProps::Place("FinishLine", engine::RoadMeshBuilder::StartLine(at + Vector3(0, 0.03f, 0), forward, kRoadWidth, 9, 2, 0.06f),
                              parent);
    engine::TrackProps::AddGantry(*props, engine::TrackProps::FrameAlong(at, RightOf(forward)), kRoadWidth + 3.f);
    // The scenery loop measures along the centre line, so the share is applied to that length here
    // and not to the lane's.
    clear.push_back({centre.length() * FinishShare(slot), 8.f});
  }

  // Roadside scenery: houses, trees and bushes, clear of the crossings, stops and finish.
  const auto isClear = [&clear](float d, float margin) {
    for (const Hazard& h : clear) {
      // For a crossing at 200 with a half width of 9 and a margin of 5, 190 is refused and 214 is
      // the first free distance after it.
      if (std::abs(d - h.along) < h.halfWidth + margin) return false;
    }
    return true;
  };
  int item = 0;
  // Covers the same 60 units before and 80 after the centre line as the drawn road. `item`
  // advances once per step even where nothing is placed, so a cleared stretch does not change the
  // picks further on.
  for (float d = -60.f; d < length + 80.f; d += 7.f, ++item) {
    const float along = std::clamp(d, 0.f, length);
    const Vector3 forward = centre.Tangent(along);
    // Beyond either end the clamped point is carried on in a straight line: d = -60 lies 60 units
    // behind the start.
    const Vector3 base = centre.At(along) + forward * (d - along);
    for (float side : {-1.f, 1.f}) {
      // Even indices serve the left side and odd ones the right. The one number r picks the kind
      // of scenery and also sets its distance and size, so a house is 0.9 to 1.2 in size and
      // stands 9 to 10.8 from the road's edge.
      const float r = Hash01(slot, item * 2 + (side > 0 ? 1 : 0));
      const Vector3 right = RightOf(forward) * side;
      // Skips the street lamp and the second row of trees too, which leaves the whole depth open
      // for a cross road or track.
      if (!isClear(d, 5.f)) continue;
      if (r < 0.3f) {
        // The yaw turns the house's front, its local +z, towards the road.
        AddHouse(*props, base + right * (kRoadWidth * 0.5f + 9.f + r * 6.f), glm::degrees(std::atan2(-right.x, -right.z)), 0.9f + r,
                 slot, item);
      } else if (r < 0.75f) {
        engine::TrackProps::AddTree(*props, base + right * (kRoadWidth * 0.5f + 4.f + r * 8.f), 1.1f + r * 0.6f);
      } else {
        engine::TrackProps::AddBush(*props, base + right * (kRoadWidth * 0.5f + 3.f + r * 3.f), 1.f + r * 0.4f);
      }
      // Every fourth step of 7, so a pair of lamps stands each 28 units where the roadside is
      // clear.
      if (item % 4 == 0) {
        AddStreetLamp(*props, *glow, base + right * (kRoadWidth * 0.5f + 1.8f), -right, data.night);
      }
      // A second row of trees further out fills the screen's sides.
      engine::TrackProps::AddTree(*props, base + right * (kRoadWidth * 0.5f + 20.f + Hash01(slot, item * 5 + 3) * 10.f),
                                  1.2f + Hash01(slot, item * 3) * 0.8f);
    }
  }
  // Marked and placed once the last piece is in, so the mesh is complete when its object is made.
  props->MarkChanged();
  engine::TrackProps::Place("Props", props, parent);
  glow->MarkChanged();
  GameObject* glowObject = GameObject::Create("Glow", parent);
  glowObject->AddComponent<engine::MeshRenderer>(glow, SceneryGlowMaterial());
}

std::vector<engine::Prefab> LevelBuilder::Templates(std::shared_ptr<const std::vector<LevelData>> levels) {
  std::vector<engine::Prefab> out;
  for (int slot = 1; slot <= static_cast<int>(levels->size()); ++slot) {
    engine::Prefab prefab;
    prefab.name = "Level" + std::to_string(slot);
    // The list is captured as a shared pointer and the slot by value, so the prefab can be built
    // long after this call. Build reads the clock, so the spawners' first delays count from that
    // moment and not from here.
    prefab.build = [levels, slot](GameObject& root) { Build(root, (*levels)[static_cast<size_t>(slot - 1)], slot); };
    out.push_back(std::move(prefab));
  }
  return out;
}

}  // namespace PickMeUp
