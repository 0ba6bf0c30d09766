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

void MeshBatch::Clear() {
  vertexCount_ = 0;
  indexCount_ = 0;
}

void MeshBatch::Append(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normalMatrix) {
  const std::vector<MeshVertex>& src = mesh.vertices();
  const std::vector<uint32_t>& idx = mesh.indices();
  const uint32_t base = static_cast<uint32_t>(vertexCount_);
  // The lists only grow (to the largest frame so far); what lies past the counts is stale.
  if (vertices_.size() < vertexCount_ + src.size()) vertices_.resize(std::max(vertexCount_ + src.size(), vertices_.size() * 2));
  if (indices_.size() < indexCount_ + idx.size()) indices_.resize(std::max(indexCount_ + idx.size(), indices_.size() * 2));
  // The same products the vertex stage forms: model times (p, 1), normal matrix times n.
  const float* m = &model[0][0];
  const float* n = &normalMatrix[0][0];
  MeshVertex* out = vertices_.data() + vertexCount_;
  for (const MeshVertex& v : src) {
    const float x = v.position.x, y = v.position.y, z = v.position.z;
    out->position = Vector3(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                            m[2] * x + m[6] * y + m[10] * z + m[14]);
    const float a = v.normal.x, b = v.normal.y, c = v.normal.z;
    out->normal = Vector3(n[0] * a + n[3] * b + n[6] * c, n[1] * a + n[4] * b + n[7] * c, n[2] * a + n[5] * b + n[8] * c);
    out->uv = v.uv;
    out->color = v.color;
    ++out;
  }
  uint32_t* dst = indices_.data() + indexCount_;
  for (uint32_t i : idx) *dst++ = i + base;
  vertexCount_ += src.size();
  indexCount_ += idx.size();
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
  const size_t vbytes = vertexCount_ * sizeof(MeshVertex);
  const size_t ibytes = indexCount_ * sizeof(uint32_t);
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
