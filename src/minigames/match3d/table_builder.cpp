/*
 * Creates the table, tray, floor and burst from code, with merged box meshes for what is seen and
 * separate box colliders for what is hit. Both are placed from the same constants in world
 * coordinates, so they line up as long as neither is changed alone. Build calls the part builders
 * in turn and gathers the points and objects that other code needs; the slot points come after
 * BuildTray, as they hang under the drop zone it returns. Each call makes a new set of objects,
 * and only the lit material is shared.
 */
#include "minigames/match3d/table_builder.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "minigames/match3d/touch_move.h"

namespace Match3D {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

constexpr float kEdgeThickness = 0.6f;
constexpr float kTableThickness = 1.6f;
constexpr float kFloorY = -6.f;
// The tray is a low board behind a rail that keeps the loose heap out of it.
constexpr float kTrayHeight = 0.25f;
constexpr float kTrayHalfWidth = 6.5f;
// The middle, (-12.45 - 8.05) / 2 = -10.25, equals kTrayCentreZ, which places the pads, slots and
// drop zone; if either end moves, that constant has to follow.
constexpr float kTrayNearZ = -12.45f;
constexpr float kTrayFarZ = -8.05f;
constexpr float kRailHeight = 0.45f;
constexpr float kPadSize = 3.5f;
// The pair rises over its slots, then meets over the middle of the tray, where it bursts.
const Vector3 kMeetPoint(0.f, 4.5f, -9.2f);
constexpr float kRiseHeight = 3.5f;
constexpr float kMeetGap = 0.55f;
// The burst goes off a little towards the camera from the meeting point, so that the pair does
// not hide it.
const Vector3 kBurstLift(0.f, 3.f, 0.5f);

const Vector4 kPlankLight(0.86f, 0.66f, 0.43f, 1.f);
const Vector4 kPlankDark(0.8f, 0.6f, 0.38f, 1.f);
const Vector4 kEdgeColour(0.46f, 0.28f, 0.17f, 1.f);
const Vector4 kEdgeTopColour(0.6f, 0.38f, 0.23f, 1.f);
const Vector4 kFloorColour(0.36f, 0.4f, 0.58f, 1.f);
const Vector4 kFloorStripe(0.33f, 0.37f, 0.54f, 1.f);
const Vector4 kTrayColour(0.2f, 0.46f, 0.82f, 1.f);
const Vector4 kPadColour(0.36f, 0.64f, 0.96f, 1.f);
const Vector4 kPadRing(0.98f, 0.98f, 1.f, 1.f);

// Made on the first call and shared by the meshes here, which works because the colours are in the
// meshes; a change to this material shows on all of them.
engine::MaterialPtr LitMaterial() {
  static engine::MaterialPtr material =
      std::make_shared<engine::Material>(engine::Shader::Default());
  return material;
}

GameObject* Visual(const std::string& name, engine::MeshPtr mesh, engine::Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  // This has to come before the move below, which leaves mesh empty.
  mesh->MarkChanged();
  o->AddComponent<engine::MeshRenderer>(std::move(mesh), LitMaterial());
  return o;
}

// A static box the objects collide with, placed in world space.
void Solid(const std::string& name, engine::Transform* parent, const Vector3& centre,
           const Vector3& size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition(centre);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// The position is set in world space after parenting, so the parent's place does not shift it:
// TargetOne ends at y = 0.9 although its parent, the drop zone, is centred at y = 3.5.
engine::Transform* Point(const std::string& name, engine::Transform* parent, const Vector3& at) {
  engine::Transform* t = GameObject::Create(name, parent)->transform();
  t->SetPosition(at);
  return t;
}

void AddBox(engine::Mesh& mesh, const Vector3& centre, const Vector3& size, const Vector4& colour) {
  MeshBuilder::AddBox(mesh, MeshBuilder::Placement(centre, size), colour);
}

// A square frame of four bars lying flat at height y.
void AddFrame(engine::Mesh& mesh, const Vector3& centre, float size, float bar, float y,
              const Vector4& colour) {
  const float h = 0.5f * size;
  AddBox(mesh, {centre.x, y, centre.z - h + 0.5f * bar}, {size, 0.06f, bar}, colour);
  AddBox(mesh, {centre.x, y, centre.z + h - 0.5f * bar}, {size, 0.06f, bar}, colour);
  // The side bars fit between the other two: with size 3.5 and bar 0.22 they are 3.06 long, so the
  // corners do not overlap.
  AddBox(mesh, {centre.x - h + 0.5f * bar, y, centre.z}, {bar, 0.06f, size - 2.f * bar}, colour);
  AddBox(mesh, {centre.x + h - 0.5f * bar, y, centre.z}, {bar, 0.06f, size - 2.f * bar}, colour);
}

}  // namespace

TableBuilder::Parts TableBuilder::Build() {
  BuildFloor();
  BuildTable();
  GameObject* zone = BuildTray();

  Parts parts;
  parts.targetOne = Point("TargetOne", zone->transform(), {-kSlotX, kSlotRestHeight, kTrayCentreZ});
  parts.targetTwo = Point("TargetTwo", zone->transform(), {kSlotX, kSlotRestHeight, kTrayCentreZ});

  engine::Transform* flight = GameObject::Create("FlightPoints")->transform();
  // The rise points lie halfway in z between slots and meeting point, (-10.25 - 9.2) / 2 = -9.725.
  // Entries 0 and 1 belong to the left side, 2 and 3 to the right.
  const float riseZ = 0.5f * (kTrayCentreZ + kMeetPoint.z);
  parts.flightPoints[0] = Point("Pos0", flight, {-kSlotX, kRiseHeight, riseZ});
  parts.flightPoints[1] = Point("Pos1", flight, kMeetPoint - Vector3(kMeetGap, 0.f, 0.f));
  parts.flightPoints[2] = Point("Pos2", flight, {kSlotX, kRiseHeight, riseZ});
  parts.flightPoints[3] = Point("Pos3", flight, kMeetPoint + Vector3(kMeetGap, 0.f, 0.f));

  parts.burst = BuildBurst(kMeetPoint + kBurstLift);
  parts.dragPoint = Point("DragPoint", nullptr, {0.f, TouchMove::kDragHeight, 0.f});
  parts.objects = GameObject::Create("Objects")->transform();
  return parts;
}

void TableBuilder::BuildFloor() {
  // The floor of the room far below the table, seen past its edges.
  auto mesh = std::make_shared<engine::Mesh>();
  const float half = 60.f, stripe = 4.f;
  int i = 0;
  // From -60 to 60 in steps of 4 this makes 30 stripes; these whole numbers are exact in float, so
  // the last stripe ends right at the border.
  for (float z = -half; z < half; z += stripe, ++i) {
    MeshBuilder::AddQuad(*mesh, {-half, kFloorY, z}, {-half, kFloorY, z + stripe},
                         {half, kFloorY, z + stripe}, {half, kFloorY, z},
                         i % 2 ? kFloorColour : kFloorStripe);
  }
  Visual("Floor", std::move(mesh), nullptr);
}

void TableBuilder::BuildTable() {
  GameObject* table = GameObject::Create("Table");
  engine::Transform* t = table->transform();
  const float width = 2.f * kInnerHalfWidth;
  const float depth = kInnerFarZ - kInnerNearZ;
  const float midZ = 0.5f * (kInnerFarZ + kInnerNearZ);
  const float outerHalf = kInnerHalfWidth + kEdgeThickness;
  const float edgeY = 0.5f * kEdgeHeight;

  auto mesh = std::make_shared<engine::Mesh>();
  // Planks across the table, two tones in turn.
  const float plank = 1.2f;
  int i = 0;
  // The depth of 24.2 takes 20 planks of 1.2 and a last one of 0.2. The small tolerance keeps
  // rounding from adding a sliver when the planks come out even.
  for (float z = kInnerNearZ; z < kInnerFarZ - 1e-3f; z += plank, ++i) {
    const float to = std::min(z + plank, kInnerFarZ);
    // Centred at -0.05 and 0.1 high, each plank has its upper face at y = 0, level with the Top
    // collider.
    AddBox(*mesh, {0.f, -0.05f, 0.5f * (z + to)}, {width, 0.1f, to - z},
           i % 2 ? kPlankLight : kPlankDark);
  }
  // The body of the table under the top, and its legs down to the floor.
  AddBox(*mesh, {0.f, -0.1f - 0.5f * kTableThickness, midZ},
         {2.f * outerHalf, kTableThickness, depth + 2.f * kEdgeThickness}, kEdgeColour);
  const float legTop = -0.1f - kTableThickness;
  for (float sx : {-1.f, 1.f}) {
    for (float z : {kInnerNearZ + 1.f, kInnerFarZ - 1.f}) {
      AddBox(*mesh, {sx * (kInnerHalfWidth - 0.6f), 0.5f * (legTop + kFloorY), z},
             {0.9f, legTop - kFloorY, 0.9f}, kEdgeColour);
    }
  }
  // The raised edges, with a lighter cap.
  const Vector3 sideSize(kEdgeThickness, kEdgeHeight, depth + 2.f * kEdgeThickness);
  const Vector3 endSize(2.f * outerHalf, kEdgeHeight, kEdgeThickness);
  // Left, right, near, far: the names below follow this order. Sides and ends both reach the outer
  // corners, so they overlap there and leave no gap.
  const Vector3 edges[4][2] = {{{-kInnerHalfWidth - 0.5f * kEdgeThickness, edgeY, midZ}, sideSize},
                               {{kInnerHalfWidth + 0.5f * kEdgeThickness, edgeY, midZ}, sideSize},
                               {{0.f, edgeY, kInnerNearZ - 0.5f * kEdgeThickness}, endSize},
                               {{0.f, edgeY, kInnerFarZ + 0.5f * kEdgeThickness}, endSize}};
  for (const auto& [centre, size] : edges) {
    AddBox(*mesh, centre, size, kEdgeColour);
    // The cap rests on the edge, from y = 1.2 to 1.28, and juts out 0.02 on each side; the
    // colliders below leave it out.
    AddBox(*mesh, centre + Vector3(0.f, 0.5f * kEdgeHeight + 0.04f, 0.f),
           Vector3(size.x + 0.04f, 0.08f, size.z + 0.04f), kEdgeTopColour);
  }
  Visual("TableMesh", std::move(mesh), t);

  // One slab under the whole table, edges included. It is much thicker than the planks, and a
  // thick box is harder for a fast object to pass through in one physics step.
  Solid("Top", t, {0.f, -0.5f, midZ}, {2.f * outerHalf, 1.f, depth + 2.f * kEdgeThickness});
  const char* names[4] = {"EdgeLeft", "EdgeRight", "EdgeNear", "EdgeFar"};
  for (int e = 0; e < 4; ++e) Solid(names[e], t, edges[e][0], edges[e][1]);
}

GameObject* TableBuilder::BuildTray() {
  GameObject* tray = GameObject::Create("Tray");
  engine::Transform* t = tray->transform();
  const float trayMidZ = 0.5f * (kTrayNearZ + kTrayFarZ);
  const float trayDepth = kTrayFarZ - kTrayNearZ;

  auto mesh = std::make_shared<engine::Mesh>();
  AddBox(*mesh, {0.f, 0.5f * kTrayHeight, trayMidZ}, {2.f * kTrayHalfWidth, kTrayHeight, trayDepth},
         kTrayColour);
  AddBox(*mesh, {0.f, 0.5f * kRailHeight, TableBuilder::kRailZ}, {2.f * kInnerHalfWidth, kRailHeight, 0.3f},
         kEdgeTopColour);
  // Two slot pads, each a lighter square in a white frame.
  for (float sx : {-1.f, 1.f}) {
    const Vector3 pad(sx * kSlotX, kTrayHeight, kTrayCentreZ);
    // The pad lies on the board from 0.25 to 0.29 and its frame reaches 0.34, so the frame stands
    // out above it. Neither has a collider; objects meet only the board.
    AddBox(*mesh, pad + Vector3(0.f, 0.02f, 0.f), {kPadSize, 0.04f, kPadSize}, kPadColour);
    AddFrame(*mesh, pad, kPadSize, 0.22f, kTrayHeight + 0.06f, kPadRing);
  }
  Visual("TrayMesh", std::move(mesh), t);
  Solid("TrayBoard", t, {0.f, 0.5f * kTrayHeight, trayMidZ},
        {2.f * kTrayHalfWidth, kTrayHeight, trayDepth});
  Solid("Rail", t, {0.f, 0.5f * kRailHeight, TableBuilder::kRailZ}, {2.f * kInnerHalfWidth, kRailHeight, 0.3f});

  // The drop zone: a trigger over the tray, up past the drag height.
  GameObject* zone = GameObject::Create("DropZone", t);
  // TouchMove knows the zone by this tag alone, so without it no drop would count.
  zone->SetTag(TouchMove::kDropZoneTag);
  // Half the height as centre makes the zone start at the table top and end at y = 7, with the
  // drag height of 5 inside.
  zone->transform()->SetPosition({0.f, 0.5f * kDropZoneSize.y, kTrayCentreZ});
  auto* trigger = zone->AddComponent<engine::BoxCollider>();
  trigger->SetSize(kDropZoneSize);
  trigger->SetIsTrigger(true);
  return zone;
}

GameObject* TableBuilder::BuildBurst(const Vector3& at) {
  // Golden sparks with white and pink confetti; playing the root plays all three.
  struct Spray {
    const char* name;
    int count;
    engine::ParticleSystem::Range speed, size;
    Vector4 start, end;
  };
  const Spray sprays[] = {
      {"BurstEffect",
       40,
       {5.f, 11.f},
       {0.5f, 1.1f},
       {1.f, 0.86f, 0.3f, 1.f},
       {1.f, 0.5f, 0.15f, 0.f}},
      {"Sparkles", 24, {3.f, 8.f}, {0.3f, 0.6f}, {1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 0.8f, 0.f}},
      {"Confetti",
       24,
       {4.f, 10.f},
       {0.35f, 0.7f},
       {1.f, 0.42f, 0.7f, 1.f},
       {0.5f, 0.7f, 1.f, 0.f}}};
  GameObject* root = nullptr;
  for (const Spray& spray : sprays) {
    // The first entry becomes the root and the later ones its children, so the order of sprays
    // decides which object is returned.
    GameObject* o = GameObject::Create(spray.name, root ? root->transform() : nullptr);
    if (!root) {
      root = o;
      o->transform()->SetPosition(at);
    }
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->looping = false;
    // Short enough to be over before the second burst, which then plays afresh.
    particles->duration = 0.1f;
    // The whole count leaves at time 0, 88 particles over the three systems, and the longest-lived
    // are gone after 0.85 seconds.
    particles->bursts = {{0.f, spray.count}};
    particles->shape = engine::ParticleSystem::Shape::Sphere;
    particles->radius = 0.5f;
    particles->startSpeed = spray.speed;
    particles->startSize = spray.size;
    particles->startLifetime = {0.45f, 0.85f};
    particles->startSpin = {-6.f, 6.f};
    particles->gravity = 9.f;
    particles->drag = 1.5f;
    particles->startColor = spray.start;
    particles->endColor = spray.end;
    particles->endSizeFactor = 0.4f;
  }
  return root;
}

}  // namespace Match3D
