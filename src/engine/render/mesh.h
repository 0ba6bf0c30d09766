#pragma once
// Triangle mesh data (interleaved vertices and indices) with its GPU copy, uploaded on first
// draw and again after MarkChanged(). Front faces wind clockwise seen from outside.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// Vertex colour packed as 8-bit RGBA; it multiplies the material colour.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Rgba8 FromFloat(const Vector4& c);
};

struct MeshVertex {
  Vector3 position{0.f};
  Vector3 normal{0.f, 1.f, 0.f};
  Vector2 uv{0.f};
  Rgba8 color;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex>& vertices() { return vertices_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  std::vector<uint32_t>& indices() { return indices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

  // Appends a triangle of existing vertices.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(const MeshVertex& v);
  // Appends all of `other`, transformed by `m` (normals by its inverse transpose).
  void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.f));
  void Clear();

  // Call after editing vertices or indices: bounds are recomputed and the GPU copy refreshed.
  void MarkChanged();
  // Changes with every edit, and is never shared by two meshes of the process (even one made
  // where a dead one lay): copies made of a mesh are told apart by it.
  uint64_t version() const { return version_; }

  // Local-space bounding sphere (for culling).
  Vector3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  Vector3 boundsMin() const { return boundsMin_; }
  Vector3 boundsMax() const { return boundsMax_; }

  // GPU handles, owned by the mesh and released through the renderer's deletion queue.
  struct Gpu {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t uploadedVersion = 0;
    uint64_t generation = 0;  // the GL context these names belong to
    int32_t indexCount = 0;
  };
  Gpu& gpu() { return gpu_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t version_ = NextVersion();
  static uint64_t NextVersion();
  Vector3 boundsCenter_{0.f};
  float boundsRadius_ = 0.f;
  Vector3 boundsMin_{0.f}, boundsMax_{0.f};
  Gpu gpu_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
