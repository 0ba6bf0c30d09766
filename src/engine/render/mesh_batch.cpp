/*
 * Streams many meshes, already moved to world space, into one mapped pair of GL buffers and draws
 * ranges of them. A frame runs Begin with the totals, Append for each mesh, End to unmap, then
 * Bind and Draw. The counts advance with each Append and give the next mesh its write position and
 * index base.
 */
#include "engine/render/mesh_batch.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gpu_cache.h"
#include "engine/render/gpu_garbage.h"

namespace engine {

MeshBatch::~MeshBatch() {
  GpuGarbage::Release(GpuGarbage::Kind::VertexArray, vao_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, vbo_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, ibo_, generation_);
}

// The matrices are read as flat column-major arrays, so m[12] to m[14] hold the translation and n
// steps by 3 per column. Output goes to mapped memory and is only written, since reading it back
// may be very slow.
void MeshBatch::Transform(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix,
                          uint32_t base, MeshVertex* out, uint32_t* indices) {
  // The same products the vertex stage forms: model times (p, 1), normal matrix times n.
  const float* m = &model[0][0];
  const float* n = &normalMatrix[0][0];
  for (const MeshVertex& v : mesh.vertices()) {
    const float x = v.position.x, y = v.position.y, z = v.position.z;
    out->position = Vector3(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                            m[2] * x + m[6] * y + m[10] * z + m[14]);
    const float a = v.normal.x, b = v.normal.y, c = v.normal.z;
    out->normal = Vector3(n[0] * a + n[3] * b + n[6] * c, n[1] * a + n[4] * b + n[7] * c,
                          n[2] * a + n[5] * b + n[8] * c);
    out->uv = v.uv;
    out->color = v.color;
    ++out;
  }
  // With base 100, a triangle 0, 1, 2 becomes 100, 101, 102.
  for (uint32_t i : mesh.indices()) *indices++ = i + base;
}

bool MeshBatch::Begin(size_t vertices, size_t indices) {
  // Zero room makes Append reject any mesh with data if Begin fails below.
  vertexCount_ = indexCount_ = 0;
  vertexRoom_ = indexRoom_ = 0;
  const uint64_t gen = GpuGarbage::generation();
  if (generation_ != gen) {
    // Names from an older context are gone with it.
    vao_ = vbo_ = ibo_ = 0;
    // The capacities must be reset with the names, or the new buffers would be taken as already
    // large enough and never get storage.
    vertexBytes_ = indexBytes_ = 0;
    generation_ = gen;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GpuCache::SetMeshVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  }
  // Binding the vertex array also brings back its index buffer, which the GL_ELEMENT_ARRAY_BUFFER
  // calls below rely on.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t vbytes = vertices * sizeof(MeshVertex), ibytes = indices * sizeof(uint32_t);
  // GL rejects mapping a range of zero length, so an empty request stops here.
  if (vbytes == 0 || ibytes == 0) return false;
  // Grown to the largest frame so far, never shrunk: a steady scene reuses the same storage.
  if (vbytes > vertexBytes_) {
    // Growing by at least half spares a scene that gains a little each frame: from 1000 bytes, a
    // need of 1100 allocates 1500.
    vertexBytes_ = std::max(vbytes, vertexBytes_ * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (ibytes > indexBytes_) {
    indexBytes_ = std::max(ibytes, indexBytes_ * 3 / 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes_), nullptr, GL_STREAM_DRAW);
  }
  // Invalidating lets the driver hand out new memory while the GPU still reads the last frame's
  // data.
  const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
  vertices_ = static_cast<MeshVertex*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), access));
  indices_ = static_cast<uint32_t*>(glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), access));
  if (!vertices_ || !indices_) {
    // One of the two may have been mapped, and End unmaps just that one. A buffer left mapped
    // could not be drawn from.
    End();
    return false;
  }
  vertexRoom_ = vertices;
  indexRoom_ = indices;
  return true;
}

void MeshBatch::Append(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix) {
  const size_t v = mesh.vertices().size(), i = mesh.indices().size();
  // A mesh that does not fit is skipped whole and the counts stay as they were, so a caller can
  // notice by comparing indexCount before and after.
  if (vertexCount_ + v > vertexRoom_ || indexCount_ + i > indexRoom_) return;
  Transform(mesh, model, normalMatrix, static_cast<uint32_t>(vertexCount_), vertices_ + vertexCount_,
            indices_ + indexCount_);
  vertexCount_ += v;
  indexCount_ += i;
}

bool MeshBatch::End() {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  bool kept = true;
  if (vertices_) kept = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
  // The unmap stands before "&& kept" so that it runs even when the vertex buffer's unmap failed.
  if (indices_) kept = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE && kept;
  const bool whole = vertices_ && indices_;
  vertices_ = nullptr;
  indices_ = nullptr;
  return kept && whole;
}

void MeshBatch::Bind() { glBindVertexArray(vao_); }

// Needs Bind first. With an index buffer bound, the pointer argument is a byte offset, so
// firstIndex 6 becomes 24.
void MeshBatch::Draw(size_t firstIndex, size_t count) {
  if (count == 0) return;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
}

}  // namespace engine
