#pragma once
// The renderer: the engine system that draws a frame at step 7 of the loop (the 3D pass for
// every camera, then the UI pass) into the letterboxed viewport of the current GL context,
// and reads the frame back for screenshots. Only the windowed loop attaches one; headless runs
// have none. While suspended (the app in the background) it makes no GL call at all.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/math.h"
#include "engine/render/letterbox.h"

namespace engine {

class ScenePass;
class UiPass;
class ShaderLibrary;
class ThumbnailRenderer;

class Renderer : public EngineSystem {
 public:
  struct Stats {
    int drawCalls = 0;
    int sceneDrawCalls = 0;  // of drawCalls, the 3D pass's
    int batchedVertices = 0;  // moved into world space on the CPU by the 3D pass this frame
    int triangles = 0;
    int uiQuads = 0;
  };

  Renderer();
  ~Renderer() override;

  // The current engine's renderer when one is attached and initialised, else nullptr.
  static Renderer* Current();

  // With the context current: compiles the programs and makes the GPU buffers.
  bool Initialize(std::string* error);
  // With the context still current: frees every GL object of the renderer.
  void Shutdown();
  bool initialized() const { return initialized_; }

  void SetDrawableSize(int width, int height);
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  PixelRect viewport() const { return viewport_; }

  // Draws into an off-screen target of the drawable's size instead of the window (screenshots
  // from a hidden window, whose own pixels may not exist).
  void SetOffscreen(bool offscreen);
  bool offscreen() const { return offscreen_; }

  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }

  // Small meshes that share a material drawn in one call (on by default); off, every renderer
  // is drawn on its own, which is what batched frames are compared against.
  void SetMeshBatching(bool on);

  // Colour of the bars around the letterboxed viewport.
  Vector4 barColor{0.05f, 0.06f, 0.09f, 1.f};

  void Render() override;
  // The frame just drawn, whole drawable, top row first, RGBA.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Writes the frame just drawn as a PNG.
  bool SaveScreenshot(const std::filesystem::path& path, std::string* error) const;

  const Stats& lastFrame() const { return stats_; }
  uint64_t framesRendered() const { return frames_; }
  int thumbnailsRendered() const;

 private:
  std::unique_ptr<ShaderLibrary> shaders_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<ThumbnailRenderer> thumbnails_;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  PixelRect viewport_;
  bool initialized_ = false;
  bool suspended_ = false;
  bool offscreen_ = false;
  bool meshBatching_ = true;
  uint32_t targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  int targetW_ = 0, targetH_ = 0;
  void BindTarget();
  void ReleaseTarget();
  Stats stats_;
  uint64_t frames_ = 0;
};

}  // namespace engine
