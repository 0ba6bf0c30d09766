#pragma once
// The UI pass: every root canvas in sorting order, its images and texts in hierarchy order,
// into the letterboxed viewport. Geometry is built on the CPU into reused buffers and drawn in
// few batches. Every vertex names its texture slot, image or text mode and clip rectangle, so
// none of these splits a draw; a batch binds up to kTextureSlots textures and is drawn by the
// program with the fewest slots that hold them. Elements are put in an order that groups equal
// textures, moving an element only past others it does not overlap on screen, so every pixel
// blends the same elements in the same order as in hierarchy order. A new texture joins the open
// batch unless the longer slot chain over the batch's pixels would cost more than another draw
// (see Batches). A tutorial mask (its own program and parameters) is a batch of its own.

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
class Outline;
class RectMask2D;
class RectTransform;
class Shadow;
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
    // Slot 0 kept for a glyph atlas the batch does not draw (see Batches).
    bool glyphSlotKept = false;
    float area = 0.f;  // screen pixels its quads cover, overlaps counted again
    // Mask parameters (program UiMask).
    Vector2 center{0.f}, halfSize{0.f};
    Vector4 canvasMap{0.f};  // canvas centre on screen (xy), pixels per canvas unit (z)
  };

  // A graphic with what drawing it needs from the components around it, found by type once
  // while the world keeps its shape (Engine::structureVersion) instead of every frame.
  struct Element {
    Graphic* graphic;
    Image* image;      // the graphic as an image, or nullptr
    Text* text;        // the graphic as a text, or nullptr
    Shadow* shadow;    // the object's Shadow, or nullptr
    Outline* outline;  // the object's Outline, or nullptr
    uint32_t firstMask, maskCount;  // its parents' masks, in masks_
    // An image's sprite as last looked up, for the image's spriteChanges() then.
    const Sprite* sprite = nullptr;
    uint32_t spriteChanges = 0;
    bool spriteKnown = false;  // false: look it up (again)
  };
  struct Mask {
    RectMask2D* mask;
    RectTransform* rect;
  };
  // A canvas's elements, in hierarchy order: elements_[first, first + count).
  struct CanvasElements {
    const Canvas* canvas;
    uint32_t first, count;
  };

  static void SetVertexLayout();
  void EmitImage(Element& e, const Clip& clip);
  void EmitText(const Element& e, const Clip& clip);
  Clip ClipOf(const Element& e) const;
  const Sprite* WhiteSprite();
  // The canvas's elements, gathered now if this shape of the world has not seen them yet.
  CanvasElements ElementsOf(const Canvas& canvas);
  void CollectCanvases();
  // Quads drawn with one texture (or one mask), kept together while elements are reordered.
  struct Item {
    Texture* texture;
    Shader::Program program;
    int firstQuad, quadCount;
    int textureId;  // textures numbered in order of first use this frame
    int depth;      // drawn after every item below it that it overlaps
    Vector4 box;    // screen pixels it may touch: min xy, max zw
    float area;     // screen pixels its quads cover
    Vector2 center{0.f}, halfSize{0.f};
    Vector4 canvasMap{0.f};
  };

  // Starts or continues an item for the next quads and sets the mode and clip they carry.
  Item& ItemFor(Texture* texture, Shader::Program program, int mode, const Clip& clip);
  void FinishItems();
  void Order();
  void Batches();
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
  std::vector<Vertex> staging_;   // quads in hierarchy order
  std::vector<Vertex> vertices_;  // the same quads in drawing order, slots filled in
  std::vector<Item> items_;
  std::vector<int> order_;
  std::vector<Texture*> textureIds_;
  std::vector<Batch> batches_;
  std::vector<Canvas*> canvases_;
  std::vector<Element> elements_;
  std::vector<Mask> masks_;
  std::vector<CanvasElements> canvasElements_;
  uint64_t elementsVersion_ = 0;  // the structure version elements_ belongs to
  std::vector<GlyphQuad> glyphs_;
  size_t maxQuads_ = 0;
  // What the next quads carry (set by ItemFor).
  uint8_t mode_ = 0;
  PixelClip clip_ = kNoClip;
  const Sprite* whiteSprite_ = nullptr;  // "UI/White": stands in for a missing sprite or texture
  Stats stats_;
};

}  // namespace engine
