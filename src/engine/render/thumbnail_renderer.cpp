/*
 * Draws a picture of a prefab into a sprite's texture. Render builds a temporary, inactive copy of
 * the prefab, measures its meshes, aims a camera at them and has the scene pass draw them into a
 * framebuffer shared by all thumbnails, then destroys the copy. Initialize must come first, as
 * Render does nothing without a pass. Render needs the GL context current.
 */
#include "engine/render/thumbnail_renderer.h"

#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/gpu_garbage.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sprite.h"

namespace engine {

void ThumbnailRenderer::Initialize(ScenePass& pass) {
  pass_ = &pass;
  generation_ = GpuGarbage::generation();
}

ThumbnailRenderer::~ThumbnailRenderer() {
  GpuGarbage::Release(GpuGarbage::Kind::Framebuffer, fbo_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Renderbuffer, depth_, generation_);
}

void ThumbnailRenderer::Render(const Sprite& sprite) {
  Texture* tex = sprite.texture.get();
  if (!tex || !pass_) return;
  const uint64_t gen = GpuGarbage::generation();
  if (auto it = done_.find(tex); it != done_.end() && it->second == gen) return;
  // Recorded before the work, so a missing prefab or one without meshes is not tried again on
  // every call. A new GL generation makes the entry stale and the thumbnail is drawn again.
  done_[tex] = gen;
  const Prefab* prefab = PrefabRegistry::Find(sprite.thumbnailOf);
  if (!prefab) return;

  GameObject* root = nullptr;
  {
    BuildScope scope;
    root = prefab->makeRoot ? prefab->makeRoot("Thumbnail") : GameObject::Create("Thumbnail");
    // Inactive during the build too, not just after it.
    root->SetActive(false);
    prefab->build(*root);
    root->SetActive(false);  // whatever the prefab set: nothing of it may wake
  }
  root->transform()->SetPositionAndRotation(Vector3(0.f), QuaternionIdentity());
  std::vector<MeshRenderer*> renderers = root->GetComponentsInChildren<MeshRenderer>(true);

  // Starts inside out, so the first corner sets both ends. If no enabled renderer has a mesh, lo.x
  // stays above hi.x, which the test after the loop catches.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (MeshRenderer* r : renderers) {
    if (!r->mesh || !r->enabled()) continue;
    const glm::mat4 m = r->transform()->localToWorldMatrix();
    const Vector3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    // All eight corners are transformed because a rotated box can have its extremes at any of
    // them. The bits of k choose the side per axis: 5 takes b.x, a.y, b.z.
    for (int k = 0; k < 8; ++k) {
      Vector3 corner((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z);
      Vector3 w = Vector3(m * glm::vec4(corner, 1.f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  if (lo.x > hi.x) {
    DestroyImmediate(root);
    return;
  }
  const Vector3 centre = (lo + hi) * 0.5f;
  const float radius = glm::length(hi - lo) * 0.5f;
  const float fov = 26.f;
  // A sphere of radius 1 fits a 26 degree view at 1 / sin(13°) = 4.45; the factor 0.92 moves the
  // eye in to about 4.09, so the model fills more of the picture.
  const float dist = radius / std::sin(glm::radians(fov * 0.5f)) * 0.92f;
  // From the front right and a little above: the side profile reads, the face shows.
  const Vector3 eye = centre + Normalized(Vector3(0.9f, 0.45f, 0.62f)) * dist;
  const Quaternion look = LookRotation(centre - eye);
  const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.f), eye) * glm::mat4_cast(look));
  // The far plane lies well behind the sphere, whose back is at dist + radius.
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), 1.f, 0.1f, dist + radius * 4.f);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  // Names from an older generation are not reused. Zeroing the depth size makes the next check
  // allocate storage and attach it to the new framebuffer.
  if (generation_ != gen || !fbo_) {
    generation_ = gen;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &depth_);
    depthW_ = depthH_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Thumbnails of equal size share the depth storage; it is reallocated when the size changes.
  if (depthW_ != tex->width() || depthH_ != tex->height()) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex->width(), tex->height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    depthW_ = tex->width();
    depthH_ = tex->height();
  }
  const GLuint color = GpuCache::TextureName(*tex);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("thumbnail '{}': render target incomplete", sprite.thumbnailOf);
  } else {
    glViewport(0, 0, tex->width(), tex->height());
    // glClear obeys the scissor box and the depth mask, so both are opened before it. The clear
    // has zero alpha, which leaves the background transparent.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pass_->DrawRenderers(renderers, view, proj, eye);
    ++rendered_;
  }
  // Detached so that the shared framebuffer does not keep hold of this sprite's texture between
  // calls.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // Icons are drawn well below their texture size: mipmaps keep the edges smooth.
  glBindTexture(GL_TEXTURE_2D, color);
  // Has to follow the drawing, since the smaller levels are made from what level 0 holds now.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  DestroyImmediate(root);
}

}  // namespace engine
