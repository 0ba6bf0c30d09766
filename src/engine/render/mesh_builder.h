#pragma once
// Procedural meshes: boxes, cylinders, spheres, cones, planes and extruded profiles, either as
// fresh meshes or appended (transformed, vertex-coloured) to a composite mesh.

#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // Fresh meshes centred on the origin, white vertex colour.
  static MeshPtr Box(const Vector3& size = Vector3(1.f));
  // Axis along +Y.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.f, int segments = 20);
  static MeshPtr Sphere(float radius = 0.5f, int rings = 10, int segments = 20);
  static MeshPtr Cone(float radius = 0.5f, float height = 1.f, int segments = 16);
  // In the XZ plane facing +Y, uv 0..1 across (times `uvTiles`).
  static MeshPtr Plane(float width = 10.f, float depth = 10.f, float uvTiles = 1.f);
  // A unit quad in the XZ plane facing +Y (for shadows and decals).
  static MeshPtr Quad();

  // Appending forms: unit shapes (box 1x1x1, cylinder radius 0.5 height 1, sphere radius 0.5,
  // cone radius 0.5 height 1 with its base at y = -0.5) placed by `m`.
  static void AddBox(Mesh& out, const glm::mat4& m, const Vector4& color);
  static void AddCylinder(Mesh& out, const glm::mat4& m, const Vector4& color, int segments = 20);
  static void AddSphere(Mesh& out, const glm::mat4& m, const Vector4& color, int rings = 10,
                        int segments = 20, bool flat = false);
  static void AddCone(Mesh& out, const glm::mat4& m, const Vector4& color, int segments = 16);
  // A convex side profile given as (z, y) points in clockwise order seen from +X, extruded
  // across x in [-halfWidth, halfWidth]; flat shaded. The low-poly car bodies are made of these.
  static void AddExtrudedProfile(Mesh& out, const glm::mat4& m, const std::vector<Vector2>& profile,
                                 float halfWidth, const Vector4& color);
  // One flat quad from four corners in clockwise order seen from the side it faces.
  static void AddQuad(Mesh& out, const Vector3& a, const Vector3& b, const Vector3& c,
                      const Vector3& d, const Vector4& color, const Vector2& uv0 = Vector2(0.f),
                      const Vector2& uv1 = Vector2(1.f));

  // Translation * rotation (Euler degrees) * scale, for placing the appended shapes.
  static glm::mat4 Placement(const Vector3& position, const Vector3& scale,
                             const Vector3& eulerDegrees = Vector3(0.f));
};

}  // namespace engine
