/*
 * Builds a Bullet triangle shape from stored vertices and indices. SetMesh replaces both and calls
 * ShapeChanged; MakeShape bakes the scale into copied triangles, so the resulting shape does not
 * depend on the stored lists.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

// Bullet's mesh shape points at its triangles; this one owns them.
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> mesh;
};
// TriangleStore comes first among the bases so that the mesh exists before Bullet's constructor
// reads it and is freed only after Bullet's destructor has run.
class OwningMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
 public:
  explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : TriangleStore{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices_.size());
  // One or two leftover indices are ignored: 7 indices make two triangles.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      LogWarning("MeshCollider on '{}': triangle {} names a missing vertex", gameObject()->name(),
                 i / 3);
      continue;
    }
    mesh->addTriangle(ToBullet(vertices_[a] * scale), ToBullet(vertices_[b] * scale),
                      ToBullet(vertices_[c] * scale));
  }
  if (mesh->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwningMeshShape>(std::move(mesh));
}

// Uses the scaled vertices' bounding box, not the enclosed volume, so a flat 4 by 3 floor gives 0.
float MeshCollider::Volume(const Vector3& scale) const {
  if (vertices_.empty()) return 0.f;
  Vector3 min = vertices_[0] * scale, max = min;
  for (const Vector3& v : vertices_) {
    min = glm::min(min, v * scale);
    max = glm::max(max, v * scale);
  }
  const Vector3 size = max - min;
  return size.x * size.y * size.z;
}

}  // namespace engine
