#pragma once
// The 3D pass: for each enabled camera in depth order, opaque meshes sorted by material, then
// blob shadows, then blended meshes, particles and trails back to front. Neighbours in that
// order that share a material and are small (cars, wheels, pickups, road pieces) are drawn in
// one call from a stream of their vertices moved into world space on the CPU; large meshes draw
// on their own from their GPU copy. A batch whose items and matrices are as they were when it
// was written is drawn again as it stands, so still scenery costs no CPU work per frame. Works
// from per-frame lists whose storage is kept between frames, so a steady scene allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/letterbox.h"
#include "engine/render/stream_buffer.h"

namespace engine {

class Camera;
class MeshRenderer;
class RenderWorld;
class ShaderLibrary;
class GlProgram;

class ScenePass {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int batchedVertices = 0;  // moved into world space on the CPU (batches written anew)
  };

  void Initialize(ShaderLibrary& shaders);
  // Every camera of the world, into `viewport` of the bound framebuffer.
  void Draw(RenderWorld& world, const PixelRect& viewport);
  // Just these renderers, with explicit matrices, into the bound target (thumbnails). The
  // caller has set the viewport and cleared.
  void DrawRenderers(const std::vector<MeshRenderer*>& renderers, const glm::mat4& view,
                     const glm::mat4& projection, const Vector3& eye);
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

  // A mesh of at most this many vertices may join a batch. Moving a vertex costs a few
  // nanoseconds (bench_mesh_batch_bench), so a mesh at the limit costs about what a draw call
  // costs a phone's driver, and only when its batch changed; roads and scenery of tens of
  // thousands of vertices stay single draws.
  static constexpr size_t kMaxBatchedVertices = 2500;
  // Off: every renderer is its own draw call, from its mesh's GPU copy (for comparisons).
  void SetBatching(bool on) { batching_ = on; }
  bool batching() const { return batching_; }

 private:
  struct DrawItem {
    uint64_t key;
    float depth;
    MeshRenderer* renderer;
    glm::mat4 model;
    float farDepth;  // distance to the far side of the bounding sphere
    bool moving;     // pose or mesh changed in the last draws
  };
  // What a batch was written from: a run of items with the same renderers, meshes (and their
  // versions) and matrices gives the same vertices.
  struct BatchEntry {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    uint64_t version;
    glm::mat4 model;
    bool operator==(const BatchEntry&) const = default;
  };
  // A batch stream with the entries it holds, kept while frames keep drawing it.
  struct Batch {
    std::vector<BatchEntry> entries;
    MeshBatch stream;
    const Material* material = nullptr;
    uint64_t lastUse = 0;
  };
  // Enough for the runs of a few cameras; past that, the longest unused are written over.
  static constexpr size_t kMaxBatches = 32;
  // Items [begin, end): drawn in one call from `batch` when it is set, else each on its own.
  struct Run {
    size_t begin, end;
    Batch* batch;
    size_t vertexCount, indexCount;
  };
  struct DynamicBatch {
    Material* material;
    int firstQuad, quadCount;
    float depth;
  };

  void DrawCamera(RenderWorld& world, Camera& camera, const PixelRect& viewport);
  void BeginView(const glm::mat4& viewProj, const Vector3& lightDir, const Vector3& lightColor,
                 const Vector3& ambient, bool bend);
  void Collect(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProj,
               const Vector3& eye, int cullingMask, bool cull);
  // Groups the sorted items into runs and finds or writes each run's batch.
  void PlanRuns();
  bool Matches(const Batch& b, const Run& run) const;
  bool Write(Batch& b, const Run& run);
  void DrawRuns(size_t begin, size_t end);
  void BuildDynamic(RenderWorld& world, const Camera& camera, const Vector3& eye);
  void DrawDynamic(bool shadowsOnly);
  void UseMaterial(Material& m);
  void UseProgram(GlProgram& p);
  void SetBlend(Shader::Blend blend, bool depthWrite);
  void LoadLight(RenderWorld& world, Vector3& dir, Vector3& color, Vector3& ambient);

  ShaderLibrary* shaders_ = nullptr;
  StreamBuffer stream_;
  std::vector<DrawItem> items_;
  std::vector<Run> runs_;
  std::vector<std::unique_ptr<Batch>> batches_;
  uint64_t planCount_ = 0;
  bool batching_ = true;
  std::vector<MeshVertex> dynamicVertices_;
  std::vector<DynamicBatch> dynamicBatches_;
  size_t shadowBatchEnd_ = 0;
  TexturePtr blobTexture_, dotTexture_;
  TexturePtr whiteTexture_;  // bound for materials without a texture
  MaterialPtr shadowMaterial_, particleMaterial_, trailMaterial_;

  // Per-view state.
  glm::mat4 viewProj_{1.f};
  Vector3 lightDir_{0.f, 1.f, 0.f}, lightColor_{1.f}, ambient_{0.5f};
  Vector2 bend_{0.f};
  GlProgram* program_ = nullptr;
  Material* material_ = nullptr;
  bool viewLoaded_[5] = {};
  Stats stats_;
};

}  // namespace engine
