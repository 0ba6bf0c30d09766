#pragma once
// Small meshes gathered into one vertex and index stream in world space, so that a run of them
// sharing a material draws in one call with an identity model matrix. Positions are moved by
// each mesh's model matrix and normals by its normal matrix, left unnormalised as the vertex
// stage leaves them (the fragment stage normalises), so a batched mesh shades as a lone one.
// The moved vertices are written straight into the mapped GPU buffers (no copy on the CPU
// side); the buffers keep their size between frames, so a steady scene allocates nothing.

#include <cstddef>
#include <cstdint>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshBatch {
 public:
  MeshBatch() = default;
  ~MeshBatch();
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  // With the renderer's context current: replaces the stream by room for this many vertices
  // and indices (the old storage is orphaned, so the GPU never waits on it). False when the
  // driver gives no buffer to write: nothing can be batched this frame.
  bool Begin(size_t vertices, size_t indices);
  // Appends `mesh` in world space at the end of what was appended since Begin; its indices are
  // rebased past the vertices already there. Stays within the room Begin made.
  void Append(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix);
  // Hands the stream to the GPU; false if the driver lost what was written.
  bool End();
  size_t indexCount() const { return indexCount_; }

  void Bind();
  // Draws indices [first, first + count) of the stream.
  void Draw(size_t firstIndex, size_t count);

  // The CPU work of Append: `mesh` moved into `vertices` and its indices, plus `base`, into
  // `indices` (each with room for the mesh).
  static void Transform(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix,
                        uint32_t base, MeshVertex* vertices, uint32_t* indices);

 private:
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint64_t generation_ = 0;
  size_t vertexBytes_ = 0, indexBytes_ = 0;  // capacity of the GPU buffers
  MeshVertex* vertices_ = nullptr;           // mapped between Begin and End
  uint32_t* indices_ = nullptr;
  size_t vertexRoom_ = 0, indexRoom_ = 0;
  size_t vertexCount_ = 0, indexCount_ = 0;
};

}  // namespace engine
