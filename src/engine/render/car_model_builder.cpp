/*
 * Builds low-poly cars out of extruded side profiles, boxes and cylinders, with the colours stored
 * in the mesh vertices. Build is the entry point: it hangs a body and four wheels under a root
 * object, taking the meshes from Body and Wheel, which make each one on first request and keep it
 * in a static cache. PlanOf supplies the body's shape and Of the overall sizes. The two tables are
 * separate, so a change of shape in one usually needs a matching change in the other. Cars share
 * the cached meshes, so editing one alters every car that uses it.
 */
#include "engine/render/car_model_builder.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

using Profile = std::vector<Vector2>;  // side profile points (z, y), clockwise seen from +X

// The halves are half widths along X. Layers overlap slightly in height so that no gap shows: the
// sedan's glass starts at 0.98, under the body's top at 1.0, and its roof starts at 1.52, under
// the glass top at 1.56.
struct BodyPlan {
  Profile lower;         // painted body
  float lowerHalf;
  Profile cabin;         // glass
  float cabinHalf;
  Profile roof;          // painted roof over the glass; empty for an open top
  float pillarZ;   // B-pillar position
  bool openTop;
};

// MakeBody picks points by index, so each lower profile must keep its order: 0 is the rear bottom
// corner, 4 the front edge of the bonnet and 5 the nose tip. An unlisted type gets the sedan, as
// it does in Of.
BodyPlan PlanOf(CarBodyType type) {
  switch (type) {
    case CarBodyType::SUV:
      return {{{-2.05f, 0.48f}, {-2.18f, 1.06f}, {-2.02f, 1.22f}, {1.35f, 1.22f}, {2.12f, 1.06f},
               {2.22f, 0.64f}, {2.02f, 0.48f}},
              1.f,
              {{-1.98f, 1.2f}, {-1.9f, 1.92f}, {0.72f, 1.92f}, {1.22f, 1.2f}},
              0.9f,
              {{-1.98f, 1.88f}, {-1.94f, 2.f}, {0.76f, 2.f}, {0.84f, 1.88f}},
              -0.5f,
              false};
    case CarBodyType::MPV:
      return {{{-2.12f, 0.38f}, {-2.22f, 0.98f}, {-2.1f, 1.12f}, {1.5f, 1.12f}, {2.22f, 0.88f},
               {2.28f, 0.52f}, {2.08f, 0.38f}},
              0.97f,
              {{-2.06f, 1.1f}, {-1.98f, 2.02f}, {0.82f, 2.02f}, {1.76f, 1.1f}},
              0.89f,
              {{-2.04f, 1.98f}, {-1.98f, 2.1f}, {0.86f, 2.1f}, {0.98f, 1.98f}},
              -0.45f,
              false};
    case CarBodyType::Roadster:
      return {{{-1.86f, 0.28f}, {-1.98f, 0.74f}, {-1.78f, 0.86f}, {1.1f, 0.84f}, {1.98f, 0.62f},
               {2.05f, 0.4f}, {1.86f, 0.28f}},
              0.98f,
              {{0.22f, 0.84f}, {-0.08f, 1.26f}, {0.02f, 1.26f}, {0.36f, 0.84f}},
              0.86f,
              {},
              0.f,
              true};
    case CarBodyType::Sedan:
    default:
      return {{{-2.f, 0.3f}, {-2.12f, 0.86f}, {-1.94f, 1.f}, {1.3f, 1.f}, {2.06f, 0.84f},
               {2.14f, 0.48f}, {1.96f, 0.3f}},
              0.96f,
              {{-1.5f, 0.98f}, {-1.14f, 1.56f}, {0.42f, 1.56f}, {1.12f, 0.98f}},
              0.84f,
              {{-1.2f, 1.52f}, {-1.14f, 1.63f}, {0.42f, 1.63f}, {0.5f, 1.52f}},
              -0.36f,
              false};
  }
}

const Vector4 kGlass(0.16f, 0.22f, 0.32f, 1.f);
const Vector4 kTrim(0.18f, 0.18f, 0.2f, 1.f);
const Vector4 kHeadlight(1.f, 0.97f, 0.78f, 1.f);
const Vector4 kTaillight(0.95f, 0.12f, 0.1f, 1.f);
const Vector4 kInterior(0.12f, 0.12f, 0.14f, 1.f);

// Adds every part to a single mesh, so a whole body is drawn as one object. The profiles are
// already measured from the ground and the car's centre, hence the identity matrix for the
// extrusions.
MeshPtr MakeBody(CarBodyType type, const Vector4& paint) {
  auto mesh = std::make_shared<Mesh>();
  const BodyPlan plan = PlanOf(type);
  const CarModelBuilder::Dimensions d = CarModelBuilder::Of(type);
  const glm::mat4 id(1.f);
  MeshBuilder::AddExtrudedProfile(*mesh, id, plan.lower, plan.lowerHalf, paint);
  MeshBuilder::AddExtrudedProfile(*mesh, id, plan.cabin, plan.cabinHalf, kGlass);
  // The roadster's empty roof skips this block, so its pillarZ is not used. The roof is 0.03 wider
  // than the glass on each side.
  if (!plan.roof.empty()) {
    MeshBuilder::AddExtrudedProfile(*mesh, id, plan.roof, plan.cabinHalf + 0.03f, paint);
    // B-pillars: painted bands down the glass sides.
    float top = plan.roof.front().y, bottom = plan.cabin.front().y;
    // The pillar fills the height between the lower edges of glass and roof and stands 0.02 out
    // from the glass on each side, or it would be hidden in it. For the sedan it spans y 0.98 to
    // 1.52, so it is centred at 1.25, 0.54 tall and 1.72 wide.
    MeshBuilder::AddBox(*mesh,
                        MeshBuilder::Placement({0.f, (top + bottom) * 0.5f, plan.pillarZ},
                                               {plan.cabinHalf * 2.f + 0.04f, top - bottom, 0.2f}),
                        paint);
  }
  // The profile's x is the car's z. zFront is the nose tip, but zRear is the bottom corner, which
  // lies a little ahead of the rearmost point: -2.0 against -2.12 on the sedan.
  float zFront = plan.lower[5].x, zRear = plan.lower[0].x;
  // Midway between nose tip and bonnet edge: (0.48 + 0.84) / 2 = 0.66 for the sedan.
  float lightY = (plan.lower[5].y + plan.lower[4].y) * 0.5f;
  for (float side : {-1.f, 1.f}) {
    MeshBuilder::AddBox(*mesh,
                        MeshBuilder::Placement({side * plan.lowerHalf * 0.62f, lightY, zFront + 0.02f},
                                               {0.42f, 0.16f, 0.1f}),
                        kHeadlight);
    // Moved back 0.1 because the tail slopes out above the bottom corner. On the sedan the lamp
    // spans z -2.15 to -2.05 and so pokes through the panel, which is near -2.1 at that height.
    MeshBuilder::AddBox(*mesh,
                        MeshBuilder::Placement({side * plan.lowerHalf * 0.66f, lightY + 0.1f, zRear - 0.1f},
                                               {0.36f, 0.14f, 0.1f}),
                        kTaillight);
  }
  // Bumpers.
  float bumperY = plan.lower[0].y + 0.08f;
  // The bumpers are 0.04 wider than the body, so their ends stand out 0.02 on each side instead of
  // lying flush with the paint.
  MeshBuilder::AddBox(*mesh,
                      MeshBuilder::Placement({0.f, bumperY, zFront - 0.02f},
                                             {plan.lowerHalf * 2.f + 0.04f, 0.18f, 0.2f}),
                      kTrim);
  MeshBuilder::AddBox(*mesh,
                      MeshBuilder::Placement({0.f, bumperY, zRear + 0.06f},
                                             {plan.lowerHalf * 2.f + 0.04f, 0.18f, 0.22f}),
                      kTrim);
  // These positions are fixed numbers fitted to the SUV plan: the rails span y 2.01 to 2.09, just
  // over the roof top at 2.0. Move them if that roof changes.
  if (type == CarBodyType::SUV) {
    // Roof rails.
    for (float side : {-1.f, 1.f}) {
      MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({side * 0.7f, 2.05f, -0.6f}, {0.08f, 0.08f, 2.3f}),
                          kTrim);
    }
  }
  if (plan.openTop) {
    // Cockpit, seats' headrests, roll hoop and a rear wing.
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0.f, 0.86f, -0.5f}, {1.5f, 0.06f, 1.3f}),
                        kInterior);
    // Here side is the x offset itself, not a sign as in the other loops.
    for (float side : {-0.42f, 0.42f}) {
      MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({side, 1.08f, -1.05f}, {0.46f, 0.4f, 0.16f}),
                          kInterior);
    }
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0.f, 1.02f, -1.62f}, {0.12f, 0.3f, 0.12f}),
                        kTrim);
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0.f, 1.2f, -1.66f}, {1.7f, 0.06f, 0.42f}),
                        paint);
    // A white racing stripe over the bonnet.
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0.f, 0.85f, 1.05f}, {0.36f, 0.04f, 1.4f}, {-9.f, 0.f, 0.f}),
                        Vector4(0.97f, 0.97f, 0.97f, 1.f));
  }
  (void)d;
  // Called once, after the last part has been added.
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MakeWheel(CarBodyType type) {
  auto mesh = std::make_shared<Mesh>();
  // The mesh is centred on the axle, so the same one serves both sides of the car and can turn
  // about its own origin.
  const CarModelBuilder::Dimensions d = CarModelBuilder::Of(type);
  const float r = d.wheelRadius, w = d.wheelWidth;
  // Cylinders run along Y; turned 90 degrees about Z they run along X (the axle).
  MeshBuilder::AddCylinder(*mesh, MeshBuilder::Placement({0.f, 0.f, 0.f}, {2.f * r, w, 2.f * r}, {0.f, 0.f, 90.f}),
                           Vector4(0.13f, 0.13f, 0.14f, 1.f), 14);
  // The hub is 0.04 longer than the tyre, so its end faces show beyond the tyre's instead of
  // coinciding with them. For the sedan the tyre is 0.86 across and 0.34 wide, the hub 0.516
  // across and 0.38 wide.
  MeshBuilder::AddCylinder(*mesh,
                           MeshBuilder::Placement({0.f, 0.f, 0.f}, {1.2f * r, w + 0.04f, 1.2f * r}, {0.f, 0.f, 90.f}),
                           Vector4(0.82f, 0.84f, 0.88f, 1.f), 10);
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

// Each width is twice the plan's lowerHalf, such as 1.92 for the sedan's 0.96. Build places the
// wheels and sizes the shadow from these numbers.
CarModelBuilder::Dimensions CarModelBuilder::Of(CarBodyType type) {
  switch (type) {
    case CarBodyType::SUV: return {4.4f, 2.f, 2.05f, 0.52f, 0.38f, 1.38f, 0.86f};
    case CarBodyType::MPV: return {4.5f, 1.94f, 2.1f, 0.44f, 0.34f, 1.45f, 0.84f};
    case CarBodyType::Roadster: return {4.f, 1.96f, 1.26f, 0.42f, 0.4f, 1.3f, 0.86f};
    case CarBodyType::Sedan:
    default: return {4.2f, 1.92f, 1.63f, 0.43f, 0.34f, 1.32f, 0.84f};
  }
}

MeshPtr CarModelBuilder::Body(CarBodyType type, const Vector4& paint) {
  static std::map<std::tuple<int, uint32_t>, MeshPtr> cache;
  Rgba8 c = Rgba8::FromFloat(paint);
  // One byte per channel with red on top, so opaque pure red gives 0xFF0000FF. Paints that round
  // to the same four bytes share one mesh, which carries the colours of whichever was asked for
  // first.
  uint32_t key = (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
  // Indexing inserts an empty pointer for a new key, and the reference lets the next line fill
  // that entry in place. Entries are not removed, so each new paint adds a mesh that stays until
  // exit.
  MeshPtr& slot = cache[{static_cast<int>(type), key}];
  if (!slot) slot = MakeBody(type, paint);
  return slot;
}

MeshPtr CarModelBuilder::Wheel(CarBodyType type) {
  static std::map<int, MeshPtr> cache;
  MeshPtr& slot = cache[static_cast<int>(type)];
  if (!slot) slot = MakeWheel(type);
  return slot;
}

MaterialPtr CarModelBuilder::SharedMaterial() {
  // White, since the part colours come from the vertices. It is created on the first call, so
  // Shader::Default is not needed before then.
  static MaterialPtr material = std::make_shared<Material>(Shader::Default(), Vector4(1.f));
  return material;
}

// Adds to whatever the root already has, so calling it twice on one root gives two sets of parts.
void CarModelBuilder::Build(GameObject& root, CarBodyType type, const Vector4& paint) {
  const Dimensions d = Of(type);
  GameObject* body = GameObject::Create("Body", root.transform());
  body->AddComponent<MeshRenderer>(Body(type, paint), SharedMaterial());
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // In the order of names: front left, front right, rear left, rear right, with left at -X. A
  // height equal to the radius makes the tyres touch y = 0.
  const Vector3 at[4] = {{-d.wheelX, d.wheelRadius, d.axleZ},
                         {d.wheelX, d.wheelRadius, d.axleZ},
                         {-d.wheelX, d.wheelRadius, -d.axleZ},
                         {d.wheelX, d.wheelRadius, -d.axleZ}};
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = GameObject::Create(names[i], root.transform());
    wheel->transform()->SetLocalPosition(at[i]);
    wheel->AddComponent<MeshRenderer>(Wheel(type), SharedMaterial());
  }
  // The shadow sits on the root, not on a child, and reaches past the car: 2.52 by 4.9 for the
  // sedan's 1.92 by 4.2.
  auto* shadow = root.AddComponent<BlobShadow>();
  shadow->size = Vector2(d.width + 0.6f, d.length + 0.7f);
}

Vector4 CarModelBuilder::PaintColor(int modelNumber) {
  static const Vector4 palette[20] = {
      {0.93f, 0.2f, 0.2f, 1.f},   {0.16f, 0.5f, 0.95f, 1.f},  {1.f, 0.8f, 0.12f, 1.f},
      {0.2f, 0.78f, 0.35f, 1.f},  {1.f, 0.52f, 0.1f, 1.f},    {0.6f, 0.3f, 0.9f, 1.f},
      {0.1f, 0.8f, 0.8f, 1.f},    {0.96f, 0.96f, 0.96f, 1.f}, {0.95f, 0.35f, 0.65f, 1.f},
      {0.25f, 0.27f, 0.32f, 1.f}, {0.62f, 0.9f, 0.18f, 1.f},  {0.1f, 0.28f, 0.68f, 1.f},
      {0.8f, 0.12f, 0.35f, 1.f},  {0.72f, 0.74f, 0.78f, 1.f}, {0.98f, 0.6f, 0.5f, 1.f},
      {0.0f, 0.55f, 0.45f, 1.f},  {0.85f, 0.65f, 0.25f, 1.f}, {0.45f, 0.3f, 0.2f, 1.f},
      {0.5f, 0.85f, 1.f, 1.f},    {0.35f, 0.12f, 0.5f, 1.f},
  };
  // C++ keeps the sign of the dividend in %, so 20 is added before the second %. Model 1 gives
  // index 0, 21 gives 0 again, and 0 gives 19 rather than -1.
  int i = ((modelNumber - 1) % 20 + 20) % 20;
  return palette[i];
}

}  // namespace engine
