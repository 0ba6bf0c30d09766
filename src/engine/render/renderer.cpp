/*
 * Owns the drawing passes and runs a frame through them. Initialize loads the shaders and then
 * builds the scene, thumbnail and UI passes on top; until it succeeds, Render and ReadPixels do
 * nothing. A frame draws the 3D scene, then the UI over it, into either the window or an
 * off-screen target that BindTarget creates when first needed. Finished frames can be read back
 * and saved. Shutdown must run while the GL context is still current.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_pass.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite.h"
#include "engine/render/thumbnail_renderer.h"
#include "engine/render/gpu_garbage.h"
#include "engine/render/ui_pass.h"
#include "engine/render/world_bend.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // Normally Shutdown ran with the context current; without one the GL names die with it.
  if (initialized_) LogWarning("renderer destroyed without Shutdown");
}

Renderer* Renderer::Current() {
  Engine* e = Engine::TryGet();
  Renderer* r = e ? e->FindSystem<Renderer>() : nullptr;
  // An engine may hold a renderer that is not ready, so callers get null before Initialize
  // succeeds and again after Shutdown.
  return r && r->initialized_ ? r : nullptr;
}

bool Renderer::Initialize(std::string* error) {
  // The systems the passes read, made now rather than on first use inside a frame.
  RenderWorld::Get();
  Engine::Get().System<WorldBend>();
  shaders_ = std::make_unique<ShaderLibrary>();
  // The passes below are all built from these shaders, so a failed load stops here and leaves the
  // renderer uninitialised.
  if (!shaders_->Load(error)) {
    shaders_.reset();
    return false;
  }
  scene_ = std::make_unique<ScenePass>();
  scene_->Initialize(*shaders_);
  // Applies a choice made through SetMeshBatching before the scene pass existed.
  scene_->SetBatching(meshBatching_);
  thumbnails_ = std::make_unique<ThumbnailRenderer>();
  thumbnails_->Initialize(*scene_);
  ui_ = std::make_unique<UiPass>();
  // The callback reaches the thumbnail renderer through this object, so the UI pass must not
  // outlive it.
  ui_->Initialize(*shaders_, [this](const Sprite& s) { thumbnails_->Render(s); });
  initialized_ = true;
  return true;
}

void Renderer::SetOffscreen(bool offscreen) {
  offscreen_ = offscreen;
  // Turning it on creates nothing yet; the next BindTarget does. Turning it off deletes GL objects
  // only while the renderer is initialised and not suspended.
  if (!offscreen_ && initialized_ && !suspended_) ReleaseTarget();
}

void Renderer::ReleaseTarget() {
  if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
  if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
  if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
  // Zeroed names make a second call delete nothing and tell BindTarget that it has to create a
  // target.
  targetFbo_ = targetColor_ = targetDepth_ = 0;
  targetW_ = targetH_ = 0;
}

void Renderer::BindTarget() {
  if (!offscreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  // The storage has a fixed size, so a changed drawable size means building the target again.
  if (!targetFbo_ || targetW_ != drawableWidth_ || targetH_ != drawableHeight_) {
    ReleaseTarget();
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawableWidth_, drawableHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawableWidth_, drawableHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    targetW_ = drawableWidth_;
    targetH_ = drawableHeight_;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Logged before the release, which sets the size to zero. After it the framebuffer name is
      // 0, so the bind at the end selects the window, and later frames go there too until
      // off-screen drawing is requested again.
      LogError("off-screen target {}x{} incomplete: drawing to the window", targetW_, targetH_);
      ReleaseTarget();
      offscreen_ = false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

void Renderer::Shutdown() {
  if (initialized_) ReleaseTarget();
  // Reverse order of creation: the UI pass calls the thumbnails, and those were set up with the
  // scene pass.
  ui_.reset();
  thumbnails_.reset();
  scene_.reset();
  shaders_.reset();
  initialized_ = false;
}

void Renderer::SetDrawableSize(int width, int height) {
  // A zero size, as a minimised window may report, becomes 1, so neither the viewport fit nor the
  // target storage is given an empty area.
  drawableWidth_ = std::max(width, 1);
  drawableHeight_ = std::max(height, 1);
  viewport_ = Letterbox::Fit(drawableWidth_, drawableHeight_);
}

void Renderer::SetMeshBatching(bool on) {
  meshBatching_ = on;
  if (scene_) scene_->SetBatching(on);
}

int Renderer::thumbnailsRendered() const { return thumbnails_ ? thumbnails_->rendered() : 0; }

void Renderer::Render() {
  if (!initialized_ || suspended_) return;
  GpuGarbage::Collect();
  scene_->ResetStats();
  ui_->ResetStats();
  BindTarget();
  // Clearing obeys the scissor test and the depth mask, so state left by the previous frame could
  // limit it or leave old depth values in place.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glDepthMask(GL_TRUE);
  // The whole drawable is cleared when the viewport leaves bars around it or no camera is
  // registered; otherwise nothing is cleared at this point.
  if (!(viewport_ == PixelRect{0, 0, drawableWidth_, drawableHeight_}) ||
      RenderWorld::Get().cameras.empty()) {
    glClearColor(barColor.x, barColor.y, barColor.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  scene_->Draw(RenderWorld::Get(), viewport_);
  ui_->Build();
  BindTarget();  // thumbnails drawn while building may have bound theirs
  ui_->Draw(viewport_);
  stats_.drawCalls = scene_->stats().drawCalls + ui_->stats().drawCalls;
  stats_.sceneDrawCalls = scene_->stats().drawCalls;
  stats_.batchedVertices = scene_->stats().batchedVertices;
  // A UI quad counts as two triangles, so 100 quads add 200.
  stats_.triangles = scene_->stats().triangles + ui_->stats().quads * 2;
  stats_.uiQuads = ui_->stats().quads;
  ++frames_;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!initialized_ || suspended_) return false;
  width = drawableWidth_;
  height = drawableHeight_;
  // The cast comes first so that the product is computed as size_t and not as int.
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  std::vector<uint8_t> raw(rgba.size());
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? targetFbo_ : 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows go bottom-up; images go top-down.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // In an image 4 rows high, output row 0 is taken from GL row 3 and output row 3 from GL row 0.
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
  }
  return glGetError() == GL_NO_ERROR;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string* error) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    if (error) *error = "could not read the frame back";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Alpha is dropped so that whatever blending left there cannot make the picture see-through.
  // Pixel 2 moves from byte 8 to byte 6.
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  // The last argument is the length of a row in bytes, three per pixel with no padding.
  if (!stbi_write_png(path.string().c_str(), w, h, 3, rgb.data(), w * 3)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine
