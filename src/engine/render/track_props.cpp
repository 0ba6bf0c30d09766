/*
 * Builds low-poly scenery by appending coloured boxes, cylinders, cones and spheres to meshes. The
 * Add methods write into a mesh the caller owns and do not call MarkChanged on it, while Grass
 * creates and returns a finished mesh of its own. Place then turns a mesh into an object in the
 * scene, drawn with the one material from LitMaterial. Parts that can be turned take a frame,
 * which FrameAlong can make from a point and a direction; the others take only a position and stay
 * aligned to the axes.
 */
#include "engine/render/track_props.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

// Box, cylinder or cone in a local frame (position and scale inside `frame`).
glm::mat4 In(const glm::mat4& frame, Vector3 p, Vector3 s) { return frame * MeshBuilder::Placement(p, s); }

}  // namespace

// Created on the first call, so Shader::Default() is not needed before main. Every object from
// Place gets this same instance, so a change to it shows on all of them.
MaterialPtr TrackProps::LitMaterial() {
  static MaterialPtr m = std::make_shared<Material>(Shader::Default());
  return m;
}

GameObject* TrackProps::Place(const std::string& name, MeshPtr mesh, Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<MeshRenderer>(std::move(mesh), LitMaterial());
  return o;
}

// Walks u from -half in steps of stripe, which must be positive or the loop never ends. With half
// 10 and stripe 5, u takes -10, -5, 0 and 5: four quads coloured b, a, b, a.
MeshPtr TrackProps::Grass(float halfSize, float stripe, bool stripesAlongZ, Vector3 centre) {
  auto mesh = std::make_shared<Mesh>();
  const Vector4 a(0.46f, 0.78f, 0.3f, 1.f), b(0.42f, 0.73f, 0.28f, 1.f);
  const float half = halfSize;
  int i = 0;
  for (float u = -half; u < half; u += stripe, ++i) {
    const Vector4& colour = i % 2 ? a : b;
    if (stripesAlongZ) {
      MeshBuilder::AddQuad(*mesh, centre + Vector3(u, 0, -half), centre + Vector3(u, 0, half),
                           centre + Vector3(u + stripe, 0, half), centre + Vector3(u + stripe, 0, -half), colour);
    } else {
      // The corners run in the same order as in the other branch (low x and low z, then high z,
      // then high x, then back to low z), so both kinds of stripe face up.
      MeshBuilder::AddQuad(*mesh, centre + Vector3(-half, 0, u), centre + Vector3(-half, 0, u + stripe),
                           centre + Vector3(half, 0, u + stripe), centre + Vector3(half, 0, u), colour);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Each part's centre is lifted in proportion to size, so the tree grows from its foot at `at`. At
// size 1 the trunk is centred at 0.6, half its 1.2 height, and the upper cone sits one unit above
// the lower, overlapping it.
void TrackProps::AddTree(Mesh& m, Vector3 at, float size) {
  const Vector4 trunk(0.55f, 0.36f, 0.2f, 1.f), leaves(0.2f, 0.6f, 0.26f, 1.f), light(0.3f, 0.7f, 0.3f, 1.f);
  const glm::mat4 id(1.f);
  MeshBuilder::AddCylinder(m, In(id, at + Vector3(0, 0.6f * size, 0), Vector3(0.35f, 1.2f, 0.35f) * size), trunk, 8);
  MeshBuilder::AddCone(m, In(id, at + Vector3(0, 1.9f * size, 0), Vector3(2.2f) * size), leaves, 8);
  MeshBuilder::AddCone(m, In(id, at + Vector3(0, 2.9f * size, 0), Vector3(1.6f, 1.8f, 1.6f) * size), light, 8);
}

void TrackProps::AddBush(Mesh& m, Vector3 at, float size) {
  MeshBuilder::AddSphere(m, In(glm::mat4(1.f), at + Vector3(0, 0.5f * size, 0), Vector3(1.6f, 1.1f, 1.6f) * size),
                         Vector4(0.28f, 0.66f, 0.28f, 1.f), 4, 7, true);
}

void TrackProps::AddCone(Mesh& m, Vector3 at, float size) {
  const glm::mat4 id(1.f);
  const Vector4 orange(1.f, 0.45f, 0.08f, 1.f);
  MeshBuilder::AddCone(m, In(id, at + Vector3(0, 0.45f, 0) * size, Vector3(0.55f, 0.9f, 0.55f) * size), orange, 10);
  MeshBuilder::AddCylinder(m, In(id, at + Vector3(0, 0.42f, 0) * size, Vector3(0.4f, 0.14f, 0.4f) * size),
                           {0.98f, 0.98f, 0.98f, 1.f}, 10);
  MeshBuilder::AddBox(m, In(id, at + Vector3(0, 0.03f, 0), Vector3(0.8f, 0.06f, 0.8f) * size), orange);
}

void TrackProps::AddGantry(Mesh& m, const glm::mat4& f, float span) {
  for (float side : {-1.f, 1.f}) {
    // Four blocks 1.2 high with centres at 0.6, 1.8, 3.0 and 4.2 stack without gaps to 4.8, red at
    // the bottom and white at the top.
    for (int k = 0; k < 4; ++k) {
      MeshBuilder::AddBox(m, In(f, {side * span * 0.5f, 0.6f + k * 1.2f, 0}, {0.5f, 1.2f, 0.5f}),
                          k % 2 ? Vector4(0.98f, 0.98f, 0.98f, 1.f) : Vector4(0.9f, 0.18f, 0.16f, 1.f));
    }
  }
  // The beam covers heights 4.6 to 5.6, so it sinks 0.2 into the posts, and its extra 0.6 of span
  // carries it past their outer faces.
  MeshBuilder::AddBox(m, In(f, {0, 5.1f, 0}, {span + 0.6f, 1.f, 0.4f}), {0.15f, 0.16f, 0.2f, 1.f});
  // The beam's face is at z -0.2 and this panel reaches -0.245, standing slightly proud so the two
  // surfaces don't fight for depth.
  MeshBuilder::AddBox(m, In(f, {0, 5.1f, -0.22f}, {span - 0.6f, 0.7f, 0.05f}), {1.f, 0.8f, 0.15f, 1.f});
}

void TrackProps::AddOilStation(Mesh& m, const glm::mat4& f) {
  const Vector4 white(0.96f, 0.96f, 0.94f, 1.f), red(0.9f, 0.2f, 0.18f, 1.f), grey(0.6f, 0.62f, 0.66f, 1.f),
      glass(0.45f, 0.7f, 0.9f, 1.f), yellow(1.f, 0.8f, 0.15f, 1.f), dark(0.25f, 0.26f, 0.3f, 1.f);
  // A 0.02 thick slab resting on y = 0, so its top stays just above ground at that height.
  MeshBuilder::AddBox(m, In(f, {0, 0.01f, 3.f}, {20.f, 0.02f, 11.f}), {0.72f, 0.73f, 0.76f, 1.f});  // forecourt
  for (float x : {-3.5f, 3.5f}) {
    MeshBuilder::AddBox(m, In(f, {x, 0.12f, 4.2f}, {3.f, 0.24f, 1.4f}), grey);      // island
    MeshBuilder::AddBox(m, In(f, {x, 1.f, 4.2f}, {1.f, 1.8f, 0.8f}), yellow);       // pump
    MeshBuilder::AddBox(m, In(f, {x, 1.5f, 3.78f}, {0.7f, 0.5f, 0.05f}), dark);     // display
  }
  for (float x : {-7.f, 7.f}) {
    for (float z : {3.f, 5.8f}) MeshBuilder::AddBox(m, In(f, {x, 2.f, z}, {0.35f, 4.f, 0.35f}), grey);
  }
  MeshBuilder::AddBox(m, In(f, {0, 4.1f, 4.5f}, {15.f, 0.4f, 4.2f}), red);         // canopy
  MeshBuilder::AddBox(m, In(f, {0, 4.36f, 4.5f}, {14.8f, 0.12f, 4.f}), white);
  MeshBuilder::AddBox(m, In(f, {0, 1.8f, 8.2f}, {12.f, 3.6f, 3.f}), white);        // shop
  MeshBuilder::AddBox(m, In(f, {0, 3.8f, 8.2f}, {12.3f, 0.6f, 3.2f}), red);         // roof band
  // The shop's front is at z 6.7 and the pane reaches 6.655; the pump displays and the sign's
  // yellow plate stand proud of their backing in the same way.
  MeshBuilder::AddBox(m, In(f, {0, 1.6f, 6.68f}, {7.f, 1.8f, 0.05f}), glass);      // window
  MeshBuilder::AddBox(m, In(f, {-9.5f, 3.f, 6.f}, {0.3f, 6.f, 0.3f}), grey);       // sign
  MeshBuilder::AddBox(m, In(f, {-9.5f, 6.2f, 6.f}, {2.2f, 2.2f, 0.4f}), red);
  MeshBuilder::AddBox(m, In(f, {-9.5f, 6.2f, 5.78f}, {1.4f, 1.4f, 0.05f}), yellow);
}

void TrackProps::AddGrandstand(Mesh& m, Vector3 at, float length) {
  const Vector4 seats[3] = {{0.2f, 0.5f, 0.95f, 1.f}, {0.98f, 0.98f, 0.98f, 1.f}, {0.92f, 0.25f, 0.25f, 1.f}};
  for (int i = 0; i < 3; ++i) {
    // Centre height grows by half of what the height grows by, so each step reaches the ground:
    // heights 1, 2.4 and 3.8 have centres at 0.5, 1.2 and 1.9.
    MeshBuilder::AddBox(m, MeshBuilder::Placement(at + Vector3(i * 1.2f, 0.5f + i * 0.7f, 0), {1.2f, 1.f + i * 1.4f, length}),
                        seats[i]);
  }
  for (float z : {-length * 0.5f + 0.3f, length * 0.5f - 0.3f}) {
    MeshBuilder::AddBox(m, MeshBuilder::Placement(at + Vector3(3.f, 2.6f, z), {0.25f, 5.2f, 0.25f}), {0.6f, 0.62f, 0.66f, 1.f});
  }
  MeshBuilder::AddBox(m, MeshBuilder::Placement(at + Vector3(1.6f, 5.3f, 0), {4.2f, 0.25f, length + 0.4f}, {0, 0, -8.f}),
                      {0.95f, 0.95f, 0.95f, 1.f});
}

// `along` needs a horizontal part, since its y is dropped before normalizing. A direction of +x
// gives unrotated axes; +z gives a local z of -x.
glm::mat4 TrackProps::FrameAlong(Vector3 at, Vector3 along) {
  along.y = 0.f;
  along = engine::Normalized(along);
  const Vector3 up(0.f, 1.f, 0.f);
  const Vector3 side = glm::cross(along, up);  // a proper rotation: columns x, y, x cross y
  glm::mat4 f(1.f);
  f[0] = glm::vec4(along, 0.f);
  f[1] = glm::vec4(up, 0.f);
  f[2] = glm::vec4(side, 0.f);
  f[3] = glm::vec4(at, 1.f);
  return f;
}

}  // namespace engine
