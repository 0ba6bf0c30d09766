#include "engine/render/mesh_batch.h"

#include <epoxy/gl.h>

#include "engine/render/gpu_cache.h"
#include "engine/render/gpu_garbage.h"

namespace engine {

MeshBatch::~MeshBatch() {
  GpuGarbage::Release(GpuGarbage::Kind::VertexArray, vao_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, vbo_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, ibo_, generation_);
}

void MeshBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

void MeshBatch::Append(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const std::vector<MeshVertex>& src = mesh.vertices();
  const size_t at = vertices_.size();
  vertices_.resize(at + src.size());
  MeshVertex* out = vertices_.data() + at;
  // The same products the vertex stage forms (model times (p, 1), normal matrix times n).
  const glm::vec3 c0(model[0]), c1(model[1]), c2(model[2]), c3(model[3]);
  for (const MeshVertex& v : src) {
    out->position = c0 * v.position.x + c1 * v.position.y + c2 * v.position.z + c3;
    out->normal = normalMatrix * v.normal;
    out->uv = v.uv;
    out->color = v.color;
    ++out;
  }
  const std::vector<uint32_t>& idx = mesh.indices();
  const size_t first = indices_.size();
  indices_.resize(first + idx.size());
  uint32_t* dst = indices_.data() + first;
  for (uint32_t i : idx) *dst++ = i + base;
}

void MeshBatch::Upload() {
  const uint64_t gen = GpuGarbage::generation();
  if (generation_ != gen) {
    // Names from an older context are gone with it.
    vao_ = vbo_ = ibo_ = 0;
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
  glBindVertexArray(vao_);
  const size_t vbytes = vertices_.size() * sizeof(MeshVertex);
  const size_t ibytes = indices_.size() * sizeof(uint32_t);
  vertexBytes_ = std::max(vertexBytes_, vbytes);
  indexBytes_ = std::max(indexBytes_, ibytes);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
  if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes_), nullptr, GL_STREAM_DRAW);
  if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());
}

void MeshBatch::Bind() { glBindVertexArray(vao_); }

void MeshBatch::Draw(size_t firstIndex, size_t count) {
  if (count == 0) return;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
}

}  // namespace engine
