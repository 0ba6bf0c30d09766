#pragma once
// The UI pass: every root canvas in sorting order, its images and texts in hierarchy order,
// into the letterboxed viewport. Geometry is built on the CPU into reused buffers and drawn in
// batches that break only where the texture, the shader or the clip rectangle changes.

#include <functional>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/letterbox.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/text_layout.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Text;
class Texture;
class ShaderLibrary;
struct Sprite;

class UiPass {
 public:
  struct Stats {
    int drawCalls = 0;
    int quads = 0;
  };
  // Renders a prefab thumbnail into a sprite's texture before the sprite is first drawn.
  using ThumbnailFn = std::function<void(const Sprite&)>;

  void Initialize(ShaderLibrary& shaders, ThumbnailFn thumbnails);
  // Builds this frame's geometry (may render thumbnails); no UI draw happens yet.
  void Build();
  // Draws what Build made into the viewport of the bound framebuffer.
  void Draw(const PixelRect& viewport);
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

  // The shader names that draw the tutorial mask.
  static bool IsMaskShader(std::string_view name);

 private:
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Rgba8 color;
    Rgba8 outline;
    Rgba8 style;
  };
  struct Clip {
    bool on = false;
    Vector4 rect{0.f};  // screen pixels: min xy, max zw
  };
  struct Batch {
    Texture* texture;
    Shader::Program program;
    int mode;  // 0 image, 1 text
    int firstQuad, quadCount;
    Clip clip;
    // Mask parameters (program UiMask).
    Vector2 center{0.f}, halfSize{0.f};
    Vector4 canvasMap{0.f};  // canvas centre on screen (xy), pixels per canvas unit (z)
  };

  static void SetVertexLayout();
  void EmitImage(Image& image, const Clip& clip);
  void EmitText(Text& text, const Clip& clip);
  Clip ClipOf(const Graphic& g) const;
  void CollectCanvases();
  // Starts or continues a batch for the next quads.
  Batch& BatchFor(Texture* texture, Shader::Program program, int mode, const Clip& clip);
  void Quad(const glm::mat4& m, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Rgba8 color,
            Rgba8 outline = {}, Rgba8 style = {0, 0, 0, 0});
  void Triangle(const glm::mat4& m, Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub,
                Vector2 uc, Rgba8 color);
  void SlicedGeometry(const glm::mat4& m, const Vector4& rect, const Sprite& sprite, int fillAxis,
                      float fillFrom, float fillTo, Rgba8 color);
  void RadialGeometry(const glm::mat4& m, const Vector4& rect, const Sprite& sprite, float fill,
                      int origin, bool clockwise, Rgba8 color);

  ShaderLibrary* shaders_ = nullptr;
  ThumbnailFn thumbnails_;
  StreamBuffer stream_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::vector<GlyphQuad> glyphs_;
  size_t maxQuads_ = 0;
  Stats stats_;
};

}  // namespace engine
