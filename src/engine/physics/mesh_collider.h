#pragma once
// A triangle mesh collider for level geometry (roads, ramps, floors). It collides only with the
// other shapes, never with another mesh, so keep it on static objects or kinematic bodies.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // Vertices in the object's local space; three indices per triangle.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
