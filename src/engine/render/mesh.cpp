/*
 * Builds triangle meshes on the CPU and derives their bounds and version. The editing methods only
 * change the arrays; apart from Clear, they leave the call to MarkChanged to the caller, so that a
 * run of edits pays for one pass over the vertices.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/render/gpu_garbage.h"

namespace engine {

Rgba8 Rgba8::FromFloat(const Vector4& c) {
  auto q = [](float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  };
  return {q(c.x), q(c.y), q(c.z), q(c.w)};
}

// Release ignores zero names and older generations, so a mesh that was never drawn, or that
// outlives its context, needs no check here.
Mesh::~Mesh() {
  GpuGarbage::Release(GpuGarbage::Kind::VertexArray, gpu_.vao, gpu_.generation);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, gpu_.vbo, gpu_.generation);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, gpu_.ibo, gpu_.generation);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

uint32_t Mesh::AddVertex(const MeshVertex& v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

namespace {
// Room for `extra` more elements, growing at least twofold: a mesh built from hundreds of small
// parts then copies its vertices a few times in all, not once per part.
template <class T>
void MakeRoom(std::vector<T>& v, size_t extra) {
  // With size 90, capacity 100 and 20 extra, this reserves 200 rather than 110.
  if (v.size() + extra > v.capacity()) v.reserve(std::max(v.size() + extra, v.capacity() * 2));
}
}  // namespace

void Mesh::Append(const Mesh& other, const glm::mat4& m) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const glm::mat3 n = NormalMatrix(m);
  // A mirroring transform flips the winding; keep front faces clockwise.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
  MakeRoom(vertices_, other.vertices_.size());
  for (MeshVertex v : other.vertices_) {
    v.position = Vector3(m * glm::vec4(v.position, 1.f));
    v.normal = Normalized(n * v.normal);
    vertices_.push_back(v);
  }
  MakeRoom(indices_, other.indices_.size());
  // Indices are shifted by the vertex count from before the append. Writing the test as i + 2 <
  // size avoids unsigned wraparound on an empty list and skips an incomplete last triangle.
  for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
    uint32_t a = other.indices_[i] + base, b = other.indices_[i + 1] + base,
             c = other.indices_[i + 2] + base;
    if (mirrored) std::swap(b, c);
    AddTriangle(a, b, c);
  }
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  MarkChanged();
}

uint64_t Mesh::NextVersion() {
  static std::atomic<uint64_t> next{1};
  // Relaxed order is enough, as only the uniqueness of the number matters.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::MarkChanged() {
  version_ = NextVersion();
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = boundsCenter_ = Vector3(0.f);
    boundsRadius_ = 0.f;
    return;
  }
  // Starting from inverted extremes makes the first vertex set both corners.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const MeshVertex& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsMin_ = lo;
  boundsMax_ = hi;
  boundsCenter_ = (lo + hi) * 0.5f;
  float r2 = 0.f;
  // The radius needs a second pass because the centre is known only after the first. Squared
  // lengths are compared, leaving one square root for the end.
  for (const MeshVertex& v : vertices_) {
    Vector3 d = v.position - boundsCenter_;
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(r2);
}

}  // namespace engine
