#pragma once
// Small meshes gathered into one vertex and index stream in world space, so that a run of them
// sharing a material draws in one call with an identity model matrix. Positions are moved by
// each mesh's model matrix and normals by its normal matrix, left unnormalised as the vertex
// stage leaves them (the fragment stage normalises), so a batched mesh shades as a lone one.
// Storage on the CPU and the GPU is kept between frames: a steady scene allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshBatch {
 public:
  MeshBatch() = default;
  ~MeshBatch();
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  // Empties the CPU lists (their storage stays).
  void Clear();
  // Appends `mesh` in world space; its indices are rebased past what is already there.
  void Append(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix);

  const MeshVertex* vertices() const { return vertices_.data(); }
  size_t vertexCount() const { return vertexCount_; }
  size_t indexCount() const { return indexCount_; }

  // GPU side, with the renderer's context current. Upload sends the lists (the old storage is
  // orphaned so the GPU never waits on it); Draw draws indices [first, first + count) of them.
  void Upload();
  void Bind();
  void Draw(size_t firstIndex, size_t count);

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  size_t vertexCount_ = 0, indexCount_ = 0;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint64_t generation_ = 0;
  size_t vertexBytes_ = 0, indexBytes_ = 0;  // capacity of the GPU buffers
};

}  // namespace engine
