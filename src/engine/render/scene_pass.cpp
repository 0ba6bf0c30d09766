/*
 * Draws the 3D scene for each camera in turn and the meshes given to DrawRenderers, through one
 * chain of steps. BeginView sets the view's values and forgets cached bindings, Collect fills and
 * sorts items_, PlanRuns cuts them into runs_ and fills batches, and DrawRuns issues the calls.
 * For cameras, BuildDynamic also turns shadows, particles and trails into quads that DrawDynamic
 * draws around the blended meshes. Runs hold indices into items_, so they hold good only until the
 * next Collect. Binding goes through UseMaterial, which relies on program_ and material_ matching
 * the GL state.
 */
#include "engine/render/scene_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/shader_library.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_bend.h"

namespace engine {
namespace {

// The shadows, particles and trails of one view share this limit and claim room in that order.
// Quads past it are dropped, so the vertex list and the GPU stream keep a fixed size.
constexpr size_t kMaxDynamicQuads = 16384;
constexpr int kTransparentQueue = 2500;  // queues from here on blend and sort back to front

// Makes a white texture whose alpha is 1 out to radius `inner` and falls to 0 at radius 1, the
// middle of each side. With inner 0.35 and power 1.2, radius 0.675 is halfway down: 0.5 to the
// power 1.2 gives about 0.44.
TexturePtr MakeRadialTexture(int size, float inner, float power) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps the spot symmetric: for size 64 the outer columns lie at
      // -0.984 and +0.984.
      float dx = (x + 0.5f) / size * 2.f - 1.f, dy = (y + 0.5f) / size * 2.f - 1.f;
      float r = std::sqrt(dx * dx + dy * dy);
      // In the corners r exceeds 1, so the clamp keeps the base of pow from going negative, which
      // with a fractional power would give NaN.
      float a = r <= inner ? 1.f : std::pow(std::clamp(1.f - (r - inner) / (1.f - inner), 0.f, 1.f), power);
      t->SetPixel(x, y, Vector4(1.f, 1.f, 1.f, a));
    }
  }
  t->mipmaps = true;
  return t;
}

// Sphere against the six planes of a GL clip-space frustum.
bool SphereVisible(const glm::mat4& m, const Vector3& c, float r) {
  const glm::vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Each half of
  // that is a plane equation made of the w row plus or minus another row, positive on the inside.
  const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (const glm::vec4& p : planes) {
    // The planes are not unit length, so the distance is divided by the normal's length before it
    // is compared with the radius in world units.
    float len = glm::length(glm::vec3(p));
    if (len <= 0.f) continue;
    // Only a sphere wholly behind one plane is rejected. One just outside a corner of the frustum
    // may pass, which costs a draw but never loses a visible mesh.
    if ((glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
  }
  return true;
}

// Renderers without a material all get the same fallback object. PlanRuns compares materials by
// address, so such renderers can still share a run.
Material& MaterialOf(MeshRenderer* r) {
  static Material fallback;
  return r->sharedMaterial ? *r->sharedMaterial : fallback;
}

}  // namespace

// Needs a current GL context for the stream, and keeps a pointer to `shaders`, which must outlive
// the use of this pass.
void ScenePass::Initialize(ShaderLibrary& shaders) {
  shaders_ = &shaders;
  stream_.Create(kMaxDynamicQuads, &GpuCache::SetMeshVertexLayout);
  // Four vertices for each quad of the limit, so filling the list to its cap never reallocates.
  dynamicVertices_.reserve(kMaxDynamicQuads * 4);
  dynamicBatches_.reserve(256);
  items_.reserve(1024);
  runs_.reserve(1024);
  // What materials without a texture sample: the programs multiply by the texture always.
  whiteTexture_ = std::make_shared<Texture>(1, 1);
  whiteTexture_->pixels() = {255, 255, 255, 255};
  whiteTexture_->filter = Texture::Filter::Nearest;
  blobTexture_ = MakeRadialTexture(64, 0.15f, 1.6f);
  dotTexture_ = MakeRadialTexture(32, 0.35f, 1.2f);
  // These three materials stand in where a component brings none: shadows always use theirs, while
  // particle systems and trails may name their own.
  shadowMaterial_ = std::make_shared<Material>(Shader::Find("Engine/BlobShadow"));
  shadowMaterial_->mainTexture = blobTexture_;
  particleMaterial_ = std::make_shared<Material>(Shader::Find("Particles/Alpha Blended"));
  particleMaterial_->mainTexture = dotTexture_;
  trailMaterial_ = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
}

// The first light in the list decides everything and the rest are ignored. Its direction is
// negated because the programs are given the vector towards the light.
void ScenePass::LoadLight(RenderWorld& world, Vector3& dir, Vector3& color, Vector3& ambient) {
  for (DirectionalLight* l : world.lights) {
    dir = -l->direction();
    color = Vector3(l->color) * l->intensity;
    ambient = Vector3(l->ambientColor);
    return;
  }
  // No sun in the scene: light from above, a little behind the viewer's left.
  dir = Normalized(Vector3(-0.35f, 0.85f, -0.4f));
  color = Vector3(0.9f);
  ambient = Vector3(0.5f, 0.52f, 0.58f);
}

void ScenePass::Draw(RenderWorld& world, const PixelRect& viewport) {
  // Cameras in depth order; a tiny insertion sort over a handful of cameras allocates nothing.
  auto& cams = world.cameras;
  for (size_t i = 1; i < cams.size(); ++i) {
    // The strict comparison keeps cameras of equal depth in their listed order. The world's own
    // list is reordered, so it is usually sorted already on the next pass if it is kept.
    for (size_t j = i; j > 0 && cams[j - 1]->depth > cams[j]->depth; --j) std::swap(cams[j - 1], cams[j]);
  }
  for (size_t i = 0; i < cams.size(); ++i) DrawCamera(world, *cams[i], viewport);
}

// Must run before any UseProgram or UseMaterial of a view, since those skip work according to the
// caches reset here.
void ScenePass::BeginView(const glm::mat4& viewProj, const Vector3& lightDir,
                          const Vector3& lightColor, const Vector3& ambient, bool bend) {
  viewProj_ = viewProj;
  lightDir_ = lightDir;
  lightColor_ = lightColor;
  ambient_ = ambient;
  bend_ = bend ? Vector2(WorldBend::horizontalAmount() * WorldBend::kCurvature, WorldBend::offset())
               : Vector2(0.f);
  // Other code may have bound its own program or texture since the last view, so nothing
  // remembered from then can be relied on.
  program_ = nullptr;
  material_ = nullptr;
  // Uniform values stay in a program object across views, so each program must be given the new
  // matrices and light once more.
  std::fill(std::begin(viewLoaded_), std::end(viewLoaded_), false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

// Binds the program if it is not the current one, and loads the view's uniforms the first time the
// program is used after BeginView.
void ScenePass::UseProgram(GlProgram& p) {
  if (program_ != &p) {
    glUseProgram(p.id());
    program_ = &p;
    // Colour and texture transform are uniforms of the program, so after a switch even the same
    // material has to be loaded again.
    material_ = nullptr;
  }
  // Per-view uniforms, once per program per view.
  int slot = 0;
  // viewLoaded_ is indexed by the Shader::Program value, which is found here by comparing
  // addresses in the library.
  for (int i = 0; i < 5; ++i) {
    if (&shaders_->Get(static_cast<Shader::Program>(i)) == &p) {
      slot = i;
      break;
    }
  }
  if (viewLoaded_[slot]) return;
  viewLoaded_[slot] = true;
  glUniformMatrix4fv(p.location(GlProgram::kViewProj), 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform2f(p.location(GlProgram::kBend), bend_.x, bend_.y);
  glUniform3fv(p.location(GlProgram::kLightDir), 1, glm::value_ptr(lightDir_));
  glUniform3fv(p.location(GlProgram::kLightColor), 1, glm::value_ptr(lightColor_));
  glUniform3fv(p.location(GlProgram::kAmbient), 1, glm::value_ptr(ambient_));
  // The sampler reads texture unit 0, the unit UseMaterial makes active.
  glUniform1i(p.location(GlProgram::kTexture), 0);
}

void ScenePass::SetBlend(Shader::Blend blend, bool depthWrite) {
  if (blend == Shader::Blend::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (blend == Shader::Blend::Additive) {
      // Additive light leaves the target's alpha as it was: the source's alpha counts for zero and
      // the stored one for all.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // Alpha has its own source factor so that an opaque target stays opaque: 0.5 drawn over 1
      // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  // The depth mask also governs glClear, which is why DrawCamera turns it back on before clearing.
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

void ScenePass::UseMaterial(Material& m) {
  GlProgram& p = shaders_->Get(m.shader()->program());
  // Comes before the check below because a change of program clears material_ and so forces the
  // reload.
  UseProgram(p);
  // The same material is not loaded twice in a row, so a change to its colour or texture between
  // two draws would go unnoticed until another material, program or view comes in.
  if (material_ == &m) return;
  material_ = &m;
  SetBlend(m.shader()->blend(), m.shader()->depthWrite());
  const Vector4 c = m.color();
  glUniform4f(p.location(GlProgram::kColor), c.x, c.y, c.z, c.w);
  glUniform4f(p.location(GlProgram::kTexST), m.mainTextureScale.x, m.mainTextureScale.y,
              m.mainTextureOffset.x, m.mainTextureOffset.y);
  glActiveTexture(GL_TEXTURE0);
  GpuCache::TextureName(m.mainTexture ? *m.mainTexture : *whiteTexture_);
}

// Rebuilds items_ with what this view draws, in drawing order. `cull` turns off only the frustum
// test; the layer mask still applies.
void ScenePass::Collect(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProj,
                        const Vector3& eye, int cullingMask, bool cull) {
  items_.clear();
  for (MeshRenderer* r : renderers) {
    // Everything kept has a mesh with indices, so the later steps use the mesh without checking
    // it.
    if (!r->mesh || r->mesh->indices().empty()) continue;
    const int layer = r->gameObject()->layer();
    // Layers outside 0 to 31 have no bit in the mask and are drawn by every camera; shifting by
    // them would be undefined.
    if (layer >= 0 && layer < 32 && !((cullingMask >> layer) & 1)) continue;
    glm::mat4 model = r->transform()->localToWorldMatrix();
    const Vector3 center = Vector3(model * glm::vec4(r->mesh->boundsCenter(), 1.f));
    // The longest axis of the model matrix scales the radius, so the sphere still encloses a mesh
    // stretched unevenly: radius 2 under scale (1, 3, 1) becomes 6.
    const float radius = r->mesh->boundsRadius() * std::max({glm::length(glm::vec3(model[0])),
                                                            glm::length(glm::vec3(model[1])),
                                                            glm::length(glm::vec3(model[2]))});
    if (cull && !SphereVisible(viewProj, center, radius)) continue;
    // Blended draws sort by their centre; opaque ones by their far extent, front to back, so
    // the ground (huge, reaching far) comes last and most of it fails the depth test early.
    const float depth = Distance(center, eye);
    MeshRenderer::DrawHistory& h = r->drawHistory;
    const uint64_t change = r->transform()->changeCount();
    // A change of transform or mesh sets the count to 0, and each later unchanged collection adds
    // one up to 2. The renderer thus counts as moving for the collection that saw the change and
    // the next one, and as still from the third. Culled renderers do not get here, so their
    // history stands.
    if (h.changeCount != change || h.meshVersion != r->mesh->version()) {
      h = {change, r->mesh->version(), 0};
    } else if (h.stillDraws < 2) {
      ++h.stillDraws;
    }
    items_.push_back({0, depth, r, model, depth + radius, h.stillDraws < 2});
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    const Material& ma = MaterialOf(a.renderer);
    const Material& mb = MaterialOf(b.renderer);
    const int qa = ma.renderQueue(), qb = mb.renderQueue();
    // The queue comes first: DrawCamera finds its split between opaque and blended runs by walking
    // until the queue reaches the limit.
    if (qa != qb) return qa < qb;
    if (qa >= kTransparentQueue) return a.depth > b.depth;
    // Opaque items are grouped by program, then by material, which saves state changes and puts
    // items of one material side by side for PlanRuns.
    if (ma.shader()->program() != mb.shader()->program()) return ma.shader()->program() < mb.shader()->program();
    if (ma.id() != mb.id()) return ma.id() < mb.id();
    // Within a material, what holds still first: its batches are drawn again as they stand,
    // while those of moving meshes are written every frame.
    if (a.moving != b.moving) return b.moving;
    return a.farDepth < b.farDepth;
  });
}

// True when the batch already holds exactly what the run would write: the same renderers, meshes,
// mesh versions and matrices in the same order. A mere change of order is a mismatch, so blended
// items are still drawn back to front.
bool ScenePass::Matches(const Batch& b, const Run& run) const {
  if (b.entries.size() != run.end - run.begin) return false;
  for (size_t k = run.begin; k < run.end; ++k) {
    const DrawItem& item = items_[k];
    const Mesh* mesh = item.renderer->mesh.get();
    if (!(b.entries[k - run.begin] == BatchEntry{item.renderer, mesh, mesh->version(), item.model})) return false;
  }
  return true;
}

// Transforms the run's meshes into world space in the batch's stream. The run's totals must be
// counted beforehand, since they size the stream.
bool ScenePass::Write(Batch& b, const Run& run) {
  // Cleared first, so that a write that fails leaves a batch that matches no run; matching is only
  // tried on runs of two or more.
  b.entries.clear();
  if (!b.stream.Begin(run.vertexCount, run.indexCount)) return false;
  for (size_t k = run.begin; k < run.end; ++k) {
    const DrawItem& item = items_[k];
    const glm::mat3 normal = NormalMatrix(item.model);
    b.stream.Append(*item.renderer->mesh, item.model, normal);
  }
  if (!b.stream.End() || b.stream.indexCount() != run.indexCount) return false;
  // Recorded only once the stream is complete, because these entries are what lets Matches reuse
  // it later.
  for (size_t k = run.begin; k < run.end; ++k) {
    const Mesh* mesh = items_[k].renderer->mesh.get();
    b.entries.push_back({items_[k].renderer, mesh, mesh->version(), items_[k].model});
  }
  // Counted on writing only: a view whose runs all match existing batches adds nothing.
  stats_.batchedVertices += static_cast<int>(run.vertexCount);
  return true;
}

// Cuts items_ into consecutive runs that together cover the whole list, then finds a batch for
// each run of two or more. A run left without a batch is still drawn, item by item.
void ScenePass::PlanRuns() {
  runs_.clear();
  // Large meshes stay out because moving their vertices on the CPU would cost more than the draw
  // call saved. With batching off nothing is small, so each item gets a run of its own.
  auto small = [this](const DrawItem& item) {
    return batching_ && item.renderer->mesh->vertices().size() <= kMaxBatchedVertices;
  };
  for (size_t i = 0; i < items_.size();) {
    Material* m = &MaterialOf(items_[i].renderer);
    size_t j = i + 1;
    // Opaque runs part still meshes from moving ones (the sort put them apart); blended ones
    // keep their back-to-front order whole.
    const bool parted = m->renderQueue() < kTransparentQueue;
    if (small(items_[i])) {
      while (j < items_.size() && &MaterialOf(items_[j].renderer) == m && small(items_[j]) &&
             (!parted || items_[j].moving == items_[i].moving)) {
        ++j;
      }
    }
    Run run{i, j, nullptr, 0, 0};
    // A lone item is drawn straight from its own mesh and needs no totals.
    for (size_t k = i; k < j && j - i > 1; ++k) {
      run.vertexCount += items_[k].renderer->mesh->vertices().size();
      run.indexCount += items_[k].renderer->mesh->indices().size();
    }
    runs_.push_back(run);
    i = j;
  }
  // First every run that can be drawn from a batch as it stands, then the others are written
  // into the batches unused the longest (not one another's, nor one just matched).
  const uint64_t now = ++planCount_;
  for (Run& run : runs_) {
    if (run.end - run.begin < 2) continue;
    for (const std::unique_ptr<Batch>& b : batches_) {
      // A batch stamped with the current plan already belongs to a run, so it is passed over and
      // never serves two.
      if (b->lastUse != now && Matches(*b, run)) {
        run.batch = b.get();
        b->lastUse = now;
        break;
      }
    }
  }
  for (Run& run : runs_) {
    if (run.end - run.begin < 2 || run.batch) continue;
    // Most likely this run's own batch from an earlier frame: one of its material.
    const Material* material = &MaterialOf(items_[run.begin].renderer);
    // `target` becomes the least recently used free batch of the run's material, `oldest` the
    // least recently used free batch of any. A new batch is made only when the material has none
    // free and the cap allows it.
    Batch* target = nullptr;
    Batch* oldest = nullptr;
    for (const std::unique_ptr<Batch>& b : batches_) {
      if (b->lastUse == now) continue;
      if (b->material == material && (!target || b->lastUse < target->lastUse)) target = b.get();
      if (!oldest || b->lastUse < oldest->lastUse) oldest = b.get();
    }
    if (!target && batches_.size() < kMaxBatches) {
      batches_.push_back(std::make_unique<Batch>());
      target = batches_.back().get();
    }
    if (!target) target = oldest;
    // With every batch taken, or a driver that gives no stream to write, the run's items are
    // drawn on their own.
    if (!target) continue;
    // Claimed before writing, so that later runs of this plan cannot overwrite it before it is
    // drawn.
    target->lastUse = now;
    target->material = material;
    if (Write(*target, run)) {
      run.batch = target;
    } else {
      // Zero marks it as long unused, which frees it for the next run that needs one.
      target->lastUse = 0;
    }
  }
}

void ScenePass::DrawRuns(size_t begin, size_t end) {
  // Remembered only within this call, because dynamic quads and other passes bind their own
  // buffers in between.
  Mesh* boundMesh = nullptr;
  int32_t count = 0;
  const glm::mat4 identity(1.f);
  const glm::mat3 identity3(1.f);
  for (size_t r = begin; r < end; ++r) {
    const Run& run = runs_[r];
    Material& m = MaterialOf(items_[run.begin].renderer);
    UseMaterial(m);
    // Blended surfaces are drawn from both sides; opaque ones show only their front.
    if (m.shader()->blend() == Shader::Blend::Opaque) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    if (run.batch) {
      // Already in world space: the bend still applies in the vertex stage, to the same points.
      glUniformMatrix4fv(program_->location(GlProgram::kModel), 1, GL_FALSE, glm::value_ptr(identity));
      glUniformMatrix3fv(program_->location(GlProgram::kNormalMatrix), 1, GL_FALSE, glm::value_ptr(identity3));
      run.batch->stream.Bind();
      // Binding the batch replaced the mesh's buffers, so the next single item must bind its mesh
      // even if it is the one bound before.
      boundMesh = nullptr;
      run.batch->stream.Draw(0, run.indexCount);
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(run.indexCount / 3);
      continue;
    }
    for (size_t k = run.begin; k < run.end; ++k) {
      const DrawItem& item = items_[k];
      const glm::mat3 normal = NormalMatrix(item.model);
      glUniformMatrix4fv(program_->location(GlProgram::kModel), 1, GL_FALSE, glm::value_ptr(item.model));
      glUniformMatrix3fv(program_->location(GlProgram::kNormalMatrix), 1, GL_FALSE, glm::value_ptr(normal));
      Mesh* mesh = item.renderer->mesh.get();
      // Neighbouring items with the same mesh keep its binding and index count, and only the
      // matrices change.
      if (mesh != boundMesh) {
        count = GpuCache::BindMesh(*mesh);
        boundMesh = mesh;
      }
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += count / 3;
    }
  }
}

// Rebuilds the quads for this camera, since the layer mask, the facing of particles and trails and
// the sort depths all depend on it. Vertices are already in world space.
void ScenePass::BuildDynamic(RenderWorld& world, const Camera& camera, const Vector3& eye) {
  dynamicVertices_.clear();
  dynamicBatches_.clear();
  const size_t maxVerts = kMaxDynamicQuads * 4;
  auto room = [&](size_t quads) { return dynamicVertices_.size() + quads * 4 <= maxVerts; };
  auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  Rgba8 color, Vector2 uv0 = Vector2(0.f), Vector2 uv1 = Vector2(1.f)) {
    const Vector3 up(0.f, 1.f, 0.f);
    dynamicVertices_.push_back({a, up, {uv0.x, uv0.y}, color});
    dynamicVertices_.push_back({b, up, {uv0.x, uv1.y}, color});
    dynamicVertices_.push_back({c, up, {uv1.x, uv1.y}, color});
    dynamicVertices_.push_back({d, up, {uv1.x, uv0.y}, color});
  };
  const int mask = camera.cullingMask;
  // The same layer rule as in Collect.
  auto visibleLayer = [mask](const Component* c) {
    int layer = c->gameObject()->layer();
    return layer < 0 || layer >= 32 || ((mask >> layer) & 1);
  };

  // Blob shadows: one batch, drawn before everything blended.
  {
    // Batches count in quads, four vertices each: with 40 vertices already stored, the next batch
    // starts at quad 10.
    int first = static_cast<int>(dynamicVertices_.size() / 4);
    for (BlobShadow* s : world.shadows) {
      if (!visibleLayer(s) || !room(1)) continue;
      const Transform* t = s->transform();
      Vector3 p = t->position();
      Vector3 f = t->forward();
      // Flattened so that the shadow lies level and only turns with the object's heading. An
      // object facing straight up or down has no heading and takes +Z.
      f.y = 0.f;
      f = glm::dot(f, f) > 1e-8f ? Normalized(f) : Vector3(0.f, 0.f, 1.f);
      Vector3 r = glm::cross(Vector3(0.f, 1.f, 0.f), f);
      Vector3 scale = t->lossyScale();
      Vector3 hx = r * (s->size.x * 0.5f * std::abs(scale.x));
      Vector3 hz = f * (s->size.y * 0.5f * std::abs(scale.z));
      Vector3 c = p + Vector3(0.f, s->lift, 0.f);
      quad(c - hx - hz, c - hx + hz, c + hx + hz, c + hx - hz,
           Rgba8::FromFloat(Vector4(0.f, 0.f, 0.f, s->opacity)));
    }
    int count = static_cast<int>(dynamicVertices_.size() / 4) - first;
    if (count > 0) dynamicBatches_.push_back({shadowMaterial_.get(), first, count, 0.f});
  }
  // Either 0 or 1: it separates the shadow batch from those sorted below and tells DrawDynamic
  // where each of its two calls begins.
  shadowBatchEnd_ = dynamicBatches_.size();

  // Particles: camera-facing quads.
  const Quaternion camRot = camera.transform()->rotation();
  const Vector3 camRight = camRot * Vector3(1.f, 0.f, 0.f), camUp = camRot * Vector3(0.f, 1.f, 0.f);
  for (ParticleSystem* ps : world.particleSystems) {
    if (ps->particleCount() == 0 || !visibleLayer(ps)) continue;
    int first = static_cast<int>(dynamicVertices_.size() / 4);
    const glm::mat4 toWorld = ps->particleToWorld();
    for (const ParticleSystem::Particle& p : ps->particles()) {
      // Stopping here keeps the particles already added, and they still form a batch below.
      if (!room(1)) break;
      float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
      Vector4 color = glm::mix(ps->startColor, ps->endColor, t);
      // With size 2, an end factor of 0.5 and half the lifetime gone, the factor is 0.75 and the
      // half size 0.75. The system's transform moves the particle but does not scale it.
      float half = 0.5f * p.size * glm::mix(1.f, ps->endSizeFactor, t);
      Vector3 c = Vector3(toWorld * glm::vec4(p.position, 1.f));
      float cs = std::cos(p.spin) * half, sn = std::sin(p.spin) * half;
      // Two perpendicular half axes in the camera's plane, turned by the spin.
      Vector3 a = camRight * cs + camUp * sn, b = camUp * cs - camRight * sn;
      quad(c - a - b, c - a + b, c + a + b, c + a - b, Rgba8::FromFloat(color));
    }
    int count = static_cast<int>(dynamicVertices_.size() / 4) - first;
    Material* m = ps->material ? ps->material.get() : particleMaterial_.get();
    // The system is sorted as a whole by its own position; its particles keep their stored order.
    if (count > 0) dynamicBatches_.push_back({m, first, count, Distance(ps->transform()->position(), eye)});
  }

  // Trails: a quad between each pair of joined points.
  const Vector3 viewDir = camRot * Vector3(0.f, 0.f, 1.f);
  for (TrailRenderer* tr : world.trails) {
    if (tr->positionCount() < 2 || !visibleLayer(tr)) continue;
    int first = static_cast<int>(dynamicVertices_.size() / 4);
    // The floor keeps a trail time of zero from dividing by zero below.
    const float life = std::max(tr->time, 1e-3f);
    const bool ground = tr->alignment == TrailRenderer::Alignment::Ground;
    const Vector3 lift = ground ? Vector3(0.f, 0.035f, 0.f) : Vector3(0.f);
    // Takes the direction across both neighbours, or the one neighbour at an end. Two quads that
    // meet at a point get the same side vector there, so their edges join without a gap.
    auto sideAt = [&](int i) {
      const int n = tr->positionCount();
      Vector3 a = tr->point(std::max(i - 1, 0)).position, b = tr->point(std::min(i + 1, n - 1)).position;
      Vector3 dir = b - a;
      if (ground) dir.y = 0.f;
      dir = Normalized(dir);
      Vector3 side = ground ? glm::cross(Vector3(0.f, 1.f, 0.f), dir) : glm::cross(viewDir, dir);
      return Normalized(side);
    };
    for (int i = 0; i + 1 < tr->positionCount(); ++i) {
      const TrailRenderer::Point& p0 = tr->point(i);
      const TrailRenderer::Point& p1 = tr->point(i + 1);
      // A point that starts a strip is not joined to the one before it, which leaves the gap
      // between strips.
      if (p1.startsStrip || !room(1)) continue;
      // The share of its life a point has used: with a trail time of 2, a point 0.5 old gives
      // 0.25, so a width going from 1 to 0 is 0.75 there and the half width 0.375.
      float u0 = std::clamp((tr->clock() - p0.birth) / life, 0.f, 1.f);
      float u1 = std::clamp((tr->clock() - p1.birth) / life, 0.f, 1.f);
      Vector3 s0 = sideAt(i) * (0.5f * glm::mix(tr->startWidth, tr->endWidth, u0));
      Vector3 s1 = sideAt(i + 1) * (0.5f * glm::mix(tr->startWidth, tr->endWidth, u1));
      Vector4 c0 = glm::mix(tr->startColor, tr->endColor, u0), c1 = glm::mix(tr->startColor, tr->endColor, u1);
      c0.w *= p0.alpha;
      c1.w *= p1.alpha;
      // Colour per end of the quad: the two vertices at p0 take c0, those at p1 take c1.
      const Vector3 up(0.f, 1.f, 0.f);
      dynamicVertices_.push_back({p0.position - s0 + lift, up, {0.f, 0.f}, Rgba8::FromFloat(c0)});
      dynamicVertices_.push_back({p1.position - s1 + lift, up, {0.f, 1.f}, Rgba8::FromFloat(c1)});
      dynamicVertices_.push_back({p1.position + s1 + lift, up, {1.f, 1.f}, Rgba8::FromFloat(c1)});
      dynamicVertices_.push_back({p0.position + s0 + lift, up, {1.f, 0.f}, Rgba8::FromFloat(c0)});
    }
    int count = static_cast<int>(dynamicVertices_.size() / 4) - first;
    Material* m = tr->material ? tr->material.get() : trailMaterial_.get();
    // Ground marks lie under everything else that blends.
    float depth = ground ? 1e30f : Distance(tr->transform()->position(), eye);
    if (count > 0) dynamicBatches_.push_back({m, first, count, depth});
  }
  // Blended batches back to front (the shadow batch stays first).
  std::sort(dynamicBatches_.begin() + static_cast<long>(shadowBatchEnd_), dynamicBatches_.end(),
            [](const DynamicBatch& a, const DynamicBatch& b) { return a.depth > b.depth; });
  // Sorting moved only the batches, which find their quads by firstQuad, so the vertices are
  // uploaded once in the order they were made and serve both DrawDynamic calls.
  if (!dynamicVertices_.empty()) {
    stream_.Upload(dynamicVertices_.data(), dynamicVertices_.size() * sizeof(MeshVertex));
  }
}

// Draws either the shadow batch or everything after it, from what BuildDynamic uploaded for the
// same camera.
void ScenePass::DrawDynamic(bool shadowsOnly) {
  const size_t begin = shadowsOnly ? 0 : shadowBatchEnd_;
  const size_t end = shadowsOnly ? shadowBatchEnd_ : dynamicBatches_.size();
  if (begin >= end) return;
  glDisable(GL_CULL_FACE);
  const glm::mat4 identity(1.f);
  const glm::mat3 identity3(1.f);
  for (size_t i = begin; i < end; ++i) {
    const DynamicBatch& b = dynamicBatches_[i];
    UseMaterial(*b.material);
    // Set for each batch because UseMaterial may have switched programs, and a mesh drawn earlier
    // may have left its own matrix in this one.
    glUniformMatrix4fv(program_->location(GlProgram::kModel), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(program_->location(GlProgram::kNormalMatrix), 1, GL_FALSE, glm::value_ptr(identity3));
    stream_.Bind();
    stream_.DrawQuads(b.firstQuad, b.quadCount);
    ++stats_.drawCalls;
    stats_.triangles += b.quadCount * 2;
  }
}

void ScenePass::DrawCamera(RenderWorld& world, Camera& camera, const PixelRect& vp) {
  glViewport(vp.x, vp.y, vp.width, vp.height);
  // glClear ignores the viewport but obeys the scissor, so this keeps a camera's clear from
  // painting over the bars around it.
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // With other flags nothing is cleared, and the camera draws over what earlier ones left, depth
  // included.
  if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
    const Vector4 c = camera.backgroundColor;
    glClearColor(c.x, c.y, c.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The height is held to at least 1, so an empty viewport does not divide by zero.
  const float aspect = static_cast<float>(vp.width) / static_cast<float>(std::max(vp.height, 1));
  const glm::mat4 viewProj = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  const Vector3 eye = camera.transform()->position();
  Vector3 lightDir, lightColor, ambient;
  LoadLight(world, lightDir, lightColor, ambient);
  const bool bend = WorldBend::horizontalAmount() != 0.f;
  BeginView(viewProj, lightDir, lightColor, ambient, bend);
  // A bent world moves geometry sideways: skip culling rather than cull what is still seen.
  Collect(world.meshRenderers, viewProj, eye, camera.cullingMask, !bend);
  PlanRuns();
  // A run never spans the split: its items share a material, hence a queue.
  size_t split = 0;
  while (split < runs_.size() && MaterialOf(items_[runs_[split].begin].renderer).renderQueue() < kTransparentQueue) {
    ++split;
  }
  // Opaque meshes go first and fill the depth buffer, so the blended layers behind them are
  // hidden. Shadows follow, then blended meshes, then particles and trails.
  DrawRuns(0, split);
  BuildDynamic(world, camera, eye);
  DrawDynamic(true);
  DrawRuns(split, runs_.size());
  DrawDynamic(false);
  // Put back so that later passes do not inherit the last material's blending, depth mask or this
  // scissor.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// Draws a given list of renderers under a fixed light, without bend, culling or dynamic quads.
// Viewport, target and clearing are left to the caller.
void ScenePass::DrawRenderers(const std::vector<MeshRenderer*>& renderers, const glm::mat4& view,
                              const glm::mat4& projection, const Vector3& eye) {
  const glm::mat4 viewProj = projection * view;
  Vector3 lightDir = Normalized(Vector3(-0.4f, 0.8f, -0.45f));
  BeginView(viewProj, lightDir, Vector3(0.85f), Vector3(0.55f, 0.57f, 0.62f), false);
  Collect(renderers, viewProj, eye, ~0, false);
  PlanRuns();
  // One call covers all runs, as the sort has already put the opaque queues before the blended
  // ones.
  DrawRuns(0, runs_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
