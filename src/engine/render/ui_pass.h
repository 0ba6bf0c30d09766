#pragma once
// The UI pass: every root canvas in sorting order, its images and texts in hierarchy order,
// into the letterboxed viewport. Geometry is built on the CPU into reused buffers and drawn in
// few batches: a batch binds up to kTextureSlots textures and every vertex names its texture
// slot, image or text mode and clip rectangle, so a batch breaks only when its slots are full,
// at a tutorial mask (its own program and parameters), or past the buffer's end.

#include <array>
#include <cstdint>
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
  // Textures one batch binds at once (GLES 3.0 guarantees 16 fragment texture units); the
  // slot chain in ui.frag has this many entries.
  static constexpr int kTextureSlots = 8;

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
  // The clip rectangle in whole viewport pixels (the pixels whose centres it holds): min xy,
  // max zw. "No clip" is the widest rectangle the vertex format holds.
  using PixelClip = std::array<int16_t, 4>;
  static constexpr PixelClip kNoClip{-32768, -32768, 32767, 32767};

  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Rgba8 color;
    Rgba8 outline;
    Rgba8 style;
    uint8_t slot, mode;  // texture slot in the batch; 0 image, 1 text
    uint8_t unused[2];
    PixelClip clip;
  };
  struct Clip {
    bool on = false;
    Vector4 rect{0.f};  // screen pixels: min xy, max zw
  };
  struct Batch {
    Shader::Program program;
    int firstQuad, quadCount;
    std::array<Texture*, kTextureSlots> textures{};
    int textureCount = 0;
    // Mask parameters (program UiMask).
    Vector2 center{0.f}, halfSize{0.f};
    Vector4 canvasMap{0.f};  // canvas centre on screen (xy), pixels per canvas unit (z)
  };

  static void SetVertexLayout();
  void EmitImage(Image& image, const Clip& clip);
  void EmitText(Text& text, const Clip& clip);
  Clip ClipOf(const Graphic& g) const;
  void CollectCanvases();
  // Starts or continues a batch for the next quads and sets the slot, mode and clip that the
  // quads after it carry.
  Batch& BatchFor(Texture* texture, Shader::Program program, int mode, const Clip& clip);
  static PixelClip PixelClipOf(const Clip& clip);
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
  // What the next quads carry (set by BatchFor).
  uint8_t slot_ = 0, mode_ = 0;
  PixelClip clip_ = kNoClip;
  Texture* white_ = nullptr;  // stands in for a sprite without a texture
  Stats stats_;
};

}  // namespace engine
