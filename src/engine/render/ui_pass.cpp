#include "engine/render/ui_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/ui/outline.h"
#include "engine/render/shader_library.h"
#include "engine/ui/shadow.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// The most quads one Build can stage, 65536 vertices in all. Quad and Triangle drop whatever comes
// after that.
constexpr size_t kMaxQuads = 16384;
// What one more draw call costs, in screen pixels sampled once more. On a software rasteriser
// (Mesa's llvmpipe) every pixel of a batch runs the whole slot chain, a sample per slot: the
// hub's UI in 4 draws samples eight times the pixels it covers and costs the whole frame about
// twice the CPU time of single-texture draws, while at this figure (10 draws, a third more
// samples) its CPU time matches them. Phone GPUs branch cheaply and pay more per draw: a larger
// figure suits them.
constexpr float kDrawCostInPixels = 16384.f;

// Boxes are (min x, min y, max x, max y). Ones that merely touch don't count as overlapping;
// FinishItems widens them by a pixel, so neighbours sharing an edge do.
bool Overlap(const Vector4& a, const Vector4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Colour is multiplied by alpha here because Draw blends with GL_ONE as the source factor.
// Half-transparent white becomes 0.5 in all four channels.
Rgba8 Premultiplied(const Vector4& c) {
  const float a = std::clamp(c.w, 0.f, 1.f);
  return Rgba8::FromFloat(Vector4(Vector3(c) * a, a));
}

// Drops z and does no perspective divide, so the matrix has to be affine. The result is in pixels
// from the viewport's lower left corner, as Draw's projection expects.
Vector2 Apply(const glm::mat4& m, Vector2 p) {
  return Vector2(m * glm::vec4(p.x, p.y, 0.f, 1.f));
}

}  // namespace

bool UiPass::IsMaskShader(std::string_view name) {
  return name == "UI/TutorialMask" || name == "UI/RectGuidance" || name == "RectGuidance";
}

// Locations 0 to 6 must match the shaders' inputs, and the offsets follow Vertex. Colours and
// style are normalized to 0..1, while clip stays in whole pixels.
void UiPass::SetVertexLayout() {
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, style)));
  glEnableVertexAttribArray(5);
  // Reads two bytes from slot on, the texture slot and the mode, as integers; the plain call would
  // hand the shader floats.
  glVertexAttribIPointer(5, 2, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, slot)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_SHORT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, clip)));
}

// Keeps a pointer to `shaders`, which must outlive this pass. The reserves let ordinary frames run
// without growing the vectors.
void UiPass::Initialize(ShaderLibrary& shaders, ThumbnailFn thumbnails) {
  shaders_ = &shaders;
  thumbnails_ = std::move(thumbnails);
  maxQuads_ = kMaxQuads;
  stream_.Create(kMaxQuads, &UiPass::SetVertexLayout);
  staging_.reserve(kMaxQuads * 4);
  vertices_.reserve(kMaxQuads * 4);
  items_.reserve(1024);
  order_.reserve(1024);
  textureIds_.reserve(64);
  batches_.reserve(512);
  elements_.reserve(1024);
  canvasElements_.reserve(16);
  canvases_.reserve(16);
  glyphs_.reserve(512);
}

// Intersects the boxes of the enabled masks above an element: x ranges 0..100 and 60..200 leave
// 60..100. Masks that don't meet give an inverted rectangle, which Build takes as nothing to draw.
// The mask list is cached, but corners and enabled states are read afresh each time.
UiPass::Clip UiPass::ClipOf(const Element& e) const {
  Clip clip;
  for (uint32_t i = e.firstMask; i < e.firstMask + e.maskCount; ++i) {
    const Mask& m = masks_[i];
    if (!m.mask->enabled()) continue;
    std::array<Vector3, 4> c;
    m.rect->GetWorldCorners(c);
    // The box around all four corners, so a rotated mask clips to its bounds and not to its
    // slanted edges.
    Vector4 r(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    if (!clip.on) {
      clip.on = true;
      clip.rect = r;
    } else {
      clip.rect = Vector4(std::max(clip.rect.x, r.x), std::max(clip.rect.y, r.y), std::min(clip.rect.z, r.z),
                          std::min(clip.rect.w, r.w));
    }
  }
  return clip;
}

const Sprite* UiPass::WhiteSprite() {
  // Only a sprite that was found is kept; until then each call looks again.
  if (!whiteSprite_) whiteSprite_ = SpriteRegistry::Find("UI/White");
  return whiteSprite_;
}

// Rounds outwards, so x from 10.2 to 50.7 becomes 10 to 51. The clamp comes before the cast
// because converting a float beyond the int16_t range is undefined.
UiPass::PixelClip UiPass::PixelClipOf(const Clip& clip) {
  if (!clip.on) return kNoClip;
  // The pixels a scissor box of the rectangle rounded outwards would keep.
  auto whole = [](float v) { return static_cast<int16_t>(std::clamp(v, -32768.f, 32767.f)); };
  return {whole(std::floor(clip.rect.x)), whole(std::floor(clip.rect.y)), whole(std::ceil(clip.rect.z)),
          whole(std::ceil(clip.rect.w))};
}

// Must be called before Quad or Triangle: it sets the mode and clip they stamp on vertices and the
// item whose count they raise. The returned reference holds only until the next call, which may
// grow items_.
UiPass::Item& UiPass::ItemFor(Texture* texture, Shader::Program program, int mode, const Clip& clip) {
  if (!texture) {
    const Sprite* white = WhiteSprite();
    texture = white ? white->texture.get() : nullptr;
  }
  mode_ = static_cast<uint8_t>(mode);
  clip_ = PixelClipOf(clip);
  const int nextQuad = static_cast<int>(staging_.size() / 4);
  if (!items_.empty()) {
    // Extends the last item when texture and program match and its quads end where the next would
    // start. Differing clips or modes don't matter, being stored per vertex. A mask always gets
    // its own item, because its centre and size are uniforms.
    Item& last = items_.back();
    if (last.texture == texture && last.program == program && program != Shader::Program::UiMask &&
        last.firstQuad + last.quadCount == nextQuad) {
      return last;
    }
  }
  Item& item = items_.emplace_back();
  item.texture = texture;
  item.program = program;
  item.firstQuad = nextQuad;
  item.quadCount = 0;
  return item;
}

void UiPass::FinishItems() {
  // Each item's screen box (its quads' boxes cut to their clips, widened a pixel for safety),
  // its covered area, and its texture's number.
  textureIds_.clear();
  for (Item& item : items_) {
    // Starts inverted, so an item whose quads are all clipped away keeps a box that overlaps
    // nothing.
    Vector4 box(1e30f, 1e30f, -1e30f, -1e30f);
    float area = 0.f;
    for (int q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
      const Vertex* v = &staging_[static_cast<size_t>(q) * 4];
      // One corner's clip is enough, as Quad and Triangle give all four the same one.
      const PixelClip& c = v[0].clip;
      const Vector4 quad(std::max(std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x}), float(c[0])),
                         std::max(std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y}), float(c[1])),
                         std::min(std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x}), float(c[2])),
                         std::min(std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y}), float(c[3])));
      if (quad.z < quad.x || quad.w < quad.y) continue;  // wholly clipped
      box = Vector4(std::min(box.x, quad.x), std::min(box.y, quad.y), std::max(box.z, quad.z), std::max(box.w, quad.w));
      const Vector2 d0 = v[2].position - v[0].position, d1 = v[3].position - v[1].position;
      // Half the cross product of the diagonals, which holds for rotated quads and for triangles
      // with a doubled corner. For 10 by 4 the diagonals (10, 4) and (10, -4) give 80 / 2 = 40.
      // Parts outside the clip are counted too.
      area += 0.5f * std::abs(d0.x * d1.y - d0.y * d1.x);
    }
    item.box = Vector4(box.x - 1.f, box.y - 1.f, box.z + 1.f, box.w + 1.f);
    item.area = area;
    auto id = std::find(textureIds_.begin(), textureIds_.end(), item.texture);
    // Numbers follow first appearance. When the texture is new, `id` is the end, so the number
    // equals the index it is about to be stored at.
    item.textureId = static_cast<int>(id - textureIds_.begin());
    if (id == textureIds_.end()) textureIds_.push_back(item.texture);
  }
}

// Takes the boxes and texture numbers from FinishItems. Say A and C use one texture, B another,
// and only A and B overlap: the levels are 0, 1 and 0 for A, B and C, so the order becomes A, C, B
// and the texture changes once instead of twice.
void UiPass::Order() {
  // An item goes above every earlier item it overlaps: on the same level when both use the same
  // texture (one draw keeps their order), else one level higher. A mask overlaps everything.
  // Sorting by level, then texture, then hierarchy order keeps every overlapping pair in its
  // order and brings equal textures together.
  order_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    const bool mask = item.program == Shader::Program::UiMask;
    int depth = 0;
    for (size_t j = 0; j < i; ++j) {
      const Item& below = items_[j];
      // The most an item below can ask for is its own level plus one, which is no more than
      // `depth` here, so the box test can be skipped.
      if (below.depth < depth) continue;  // cannot raise it
      const bool maskBelow = below.program == Shader::Program::UiMask;
      if (!mask && !maskBelow && !Overlap(item.box, below.box)) continue;
      const bool same = !mask && !maskBelow && below.textureId == item.textureId;
      depth = std::max(depth, below.depth + (same ? 0 : 1));
    }
    item.depth = depth;
    order_.push_back(static_cast<int>(i));
  }
  std::sort(order_.begin(), order_.end(), [this](int a, int b) {
    const Item &x = items_[static_cast<size_t>(a)], &y = items_[static_cast<size_t>(b)];
    if (x.depth != y.depth) return x.depth < y.depth;
    if (x.textureId != y.textureId) return x.textureId < y.textureId;
    // The index settles ties, which keeps overlapping items of one texture in hierarchy order
    // although std::sort is not stable.
    return a < b;
  });
}

namespace {

// Glyph atlases are the UI's only single-channel textures.
bool IsGlyphs(const Texture* t) { return t && t->format() == Texture::Format::R8; }

}  // namespace

void UiPass::Batches() {
  // Items in drawing order into batches, their quads copied with their texture slots.
  //
  // A batch of two or more textures holds a glyph atlas in slot 0 and its images in the slots
  // after it, keeping slot 0 empty when it draws no text. A software rasteriser (llvmpipe)
  // generates the code for a draw from the program and the kind of texture at each of its units
  // (format, mipmaps), the first time it meets them, tens of milliseconds on a first launch;
  // this way the first frame meets one kind of texture per unit of each program, not one for
  // every order images and glyphs happened to come in.
  vertices_.clear();
  for (int index : order_) {
    const Item& item = items_[static_cast<size_t>(index)];
    if (item.quadCount <= 0) continue;
    const int nextQuad = static_cast<int>(vertices_.size() / 4);
    Batch* batch = nullptr;
    int slot = 0;
    if (!batches_.empty() && item.program != Shader::Program::UiMask &&
        batches_.back().program == item.program) {
      Batch& b = batches_.back();
      slot = b.glyphSlotKept ? 1 : 0;
      while (slot < b.textureCount && b.textures[static_cast<size_t>(slot)] != item.texture) ++slot;
      // Where a new texture goes, and whether the batch's textures move up a slot for it.
      int count = b.textureCount;
      bool shift = false, keepGlyphSlot = b.glyphSlotKept;
      if (slot == b.textureCount) {
        const bool glyphs = IsGlyphs(item.texture);
        if (b.glyphSlotKept && glyphs) {
          slot = 0;
        } else if (b.textureCount == 1 && !IsGlyphs(b.textures[0])) {
          // One image so far: it moves to slot 1, the newcomer goes to 0 if glyphs, else to 2.
          shift = true;
          keepGlyphSlot = !glyphs;
          slot = glyphs ? 0 : 2;
          count = glyphs ? 2 : 3;
        } else {
          count = b.textureCount + 1;
        }
      }
      if (count <= kTextureSlots) {
        // Joining runs the batch's (maybe longer) slot chain over its pixels and these; a
        // batch of their own runs one slot over these, plus a draw.
        const float join = (b.area + item.area) * static_cast<float>(ShaderLibrary::UiSlotsFor(count)) -
                           b.area * static_cast<float>(ShaderLibrary::UiSlotsFor(b.textureCount));
        if (join <= kDrawCostInPixels + item.area) {
          if (shift) {
            b.textures[1] = b.textures[0];
            b.textures[0] = nullptr;
            for (size_t v = static_cast<size_t>(b.firstQuad) * 4; v < vertices_.size(); ++v) ++vertices_[v].slot;
          }
          b.textures[static_cast<size_t>(slot)] = item.texture;
          b.textureCount = count;
          b.glyphSlotKept = keepGlyphSlot && slot != 0;
          batch = &b;
        }
      }
    }
    if (!batch) {
      batch = &batches_.emplace_back();
      batch->program = item.program;
      batch->firstQuad = nextQuad;
      batch->quadCount = 0;
      batch->textures[0] = item.texture;
      batch->textureCount = 1;
      batch->glyphSlotKept = false;
      batch->area = 0.f;
      batch->center = item.center;
      batch->halfSize = item.halfSize;
      batch->canvasMap = item.canvasMap;
      slot = 0;
    }
    batch->area += item.area;
    batch->quadCount += item.quadCount;
    const auto first = staging_.begin() + static_cast<std::ptrdiff_t>(item.firstQuad) * 4;
    const size_t at = vertices_.size();
    vertices_.insert(vertices_.end(), first, first + static_cast<std::ptrdiff_t>(item.quadCount) * 4);
    for (size_t v = at; v < vertices_.size(); ++v) vertices_[v].slot = static_cast<uint8_t>(slot);
  }
}

// Corners go lower left, upper left, upper right, lower right, the order that FinishItems'
// diagonals and the shared index buffer rely on. Once staging_ is full the quad is dropped
// uncounted, so item counts always match the vertices.
void UiPass::Quad(const glm::mat4& m, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Rgba8 color,
                  Rgba8 outline, Rgba8 style) {
  if (staging_.size() + 4 > maxQuads_ * 4) return;
  staging_.push_back({Apply(m, {p0.x, p0.y}), {uv0.x, uv0.y}, color, outline, style, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, {p0.x, p1.y}), {uv0.x, uv1.y}, color, outline, style, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, {p1.x, p1.y}), {uv1.x, uv1.y}, color, outline, style, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, {p1.x, p0.y}), {uv1.x, uv0.y}, color, outline, style, 0, mode_, {}, clip_});
  items_.back().quadCount++;
}

void UiPass::Triangle(const glm::mat4& m, Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub,
                      Vector2 uc, Rgba8 color) {
  // A quad whose last two corners coincide: the shared quad index buffer serves fans too.
  if (staging_.size() + 4 > maxQuads_ * 4) return;
  staging_.push_back({Apply(m, a), ua, color, {}, {}, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, b), ub, color, {}, {}, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, c), uc, color, {}, {}, 0, mode_, {}, clip_});
  staging_.push_back({Apply(m, c), uc, color, {}, {}, 0, mode_, {}, clip_});
  items_.back().quadCount++;
}

// Emits one quad, or up to nine for a sprite with borders. fillAxis 0 keeps only fillFrom to
// fillTo in x, 1 does so in y, and -1 leaves everything; the range is in the rectangle's own
// units.
void UiPass::SlicedGeometry(const glm::mat4& m, const Vector4& r, const Sprite& s, int fillAxis,
                            float fillFrom, float fillTo, Rgba8 color) {
  const float x0 = r.x, y0 = r.y, x1 = r.z, y1 = r.w;
  const Vector4 uv = s.uv;
  float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y0, y1, y1};
  float us[4] = {uv.x, uv.x, uv.z, uv.z}, vs[4] = {uv.y, uv.y, uv.w, uv.w};
  int cols = 1, rows = 1;
  if (s.sliced() && s.texture) {
    const float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    const float ppu = s.pixelsPerUnit > 0.f ? s.pixelsPerUnit : 1.f;
    float bl = s.border.x / ppu, bb = s.border.y / ppu, br = s.border.z / ppu, bt = s.border.w / ppu;
    // A rectangle smaller than its borders shrinks them evenly, so round ends stay round.
    float k = 1.f;
    // Both axes share the smaller factor. With borders of 20 and 20 in a width of 30, k is 0.75,
    // so each border takes 15 and the middle column has no width.
    if (bl + br > x1 - x0 && bl + br > 0.f) k = std::min(k, (x1 - x0) / (bl + br));
    if (bb + bt > y1 - y0 && bb + bt > 0.f) k = std::min(k, (y1 - y0) / (bb + bt));
    k = std::max(k, 0.f);
    xs[1] = x0 + bl * k;
    xs[2] = x1 - br * k;
    ys[1] = y0 + bb * k;
    ys[2] = y1 - bt * k;
    us[1] = uv.x + s.border.x / tw * (uv.z - uv.x);
    us[2] = uv.z - s.border.z / tw * (uv.z - uv.x);
    vs[1] = uv.y + s.border.y / th * (uv.w - uv.y);
    vs[2] = uv.w - s.border.w / th * (uv.w - uv.y);
    cols = rows = 3;
  }
  // Without slicing, the single cell is [0] to [3].
  auto cell = [&](const float* a, int i, int n) { return n == 1 ? (i == 0 ? a[0] : a[3]) : a[i]; };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      float cx0 = cell(xs, i, cols), cx1 = cell(xs, i + 1, cols);
      float cy0 = cell(ys, j, rows), cy1 = cell(ys, j + 1, rows);
      float cu0 = cell(us, i, cols), cu1 = cell(us, i + 1, cols);
      float cv0 = cell(vs, j, rows), cv1 = cell(vs, j + 1, rows);
      // Skips cells squeezed to nothing and keeps the divisions below away from zero.
      if (cx1 - cx0 <= 1e-4f || cy1 - cy0 <= 1e-4f) continue;
      // Cut the cell to the filled range, moving its uvs with it.
      if (fillAxis == 0) {
        // A cell from 0 to 40 with u from 0 to 0.5, filled up to 10, ends at x 10 and u 0.125, so
        // the picture is cut off and not squeezed.
        float a = std::max(cx0, fillFrom), b = std::min(cx1, fillTo);
        if (b <= a) continue;
        float ua = cu0 + (cu1 - cu0) * (a - cx0) / (cx1 - cx0), ub = cu0 + (cu1 - cu0) * (b - cx0) / (cx1 - cx0);
        cx0 = a, cx1 = b, cu0 = ua, cu1 = ub;
      } else if (fillAxis == 1) {
        float a = std::max(cy0, fillFrom), b = std::min(cy1, fillTo);
        if (b <= a) continue;
        float va = cv0 + (cv1 - cv0) * (a - cy0) / (cy1 - cy0), vb = cv0 + (cv1 - cv0) * (b - cy0) / (cy1 - cy0);
        cy0 = a, cy1 = b, cv0 = va, cv1 = vb;
      }
      Quad(m, {cx0, cy0}, {cx1, cy1}, {cu0, cv0}, {cu1, cv1}, color);
    }
  }
}

// Builds a pie as a fan of triangles around the centre, each reaching out to the rectangle's edge.
// From the top, clockwise at fill 0.5 on a square, the corners lie 45 and 135 degrees along the
// sweep, giving steps 0, 45, 135 and 180 and three triangles over the right half.
void UiPass::RadialGeometry(const glm::mat4& m, const Vector4& r, const Sprite& s, float fill, int origin,
                            bool clockwise, Rgba8 color) {
  if (fill <= 0.f) return;
  const Vector2 c((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f);
  const Vector2 h((r.z - r.x) * 0.5f, (r.w - r.y) * 0.5f);
  if (h.x <= 0.f || h.y <= 0.f) return;
  const float starts[4] = {-90.f, 0.f, 90.f, 180.f};
  // Origins 0 to 3 are bottom, right, top and left. The double modulo brings negative values into
  // range too, so -1 becomes 3.
  const float a0 = glm::radians(starts[((origin % 4) + 4) % 4]);
  const float sweep = 2.f * kPi * std::min(fill, 1.f) * (clockwise ? -1.f : 1.f);
  auto boundary = [&](float a) {
    Vector2 d(std::cos(a), std::sin(a));
    float t = std::min(std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f,
                       std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f);
    return c + d * t;
  };
  auto uvAt = [&](Vector2 p) {
    return Vector2(s.uv.x + (s.uv.z - s.uv.x) * (p.x - r.x) / (r.z - r.x),
                   s.uv.y + (s.uv.w - s.uv.y) * (p.y - r.y) / (r.w - r.y));
  };
  // Break the sweep at the rectangle's corners so every piece's outer edge is straight.
  const float cornerA = std::atan2(h.y, h.x);
  float corners[4] = {cornerA, kPi - cornerA, kPi + cornerA, 2.f * kPi - cornerA};
  // Holds at most six entries: the start, four corners and the end.
  float steps[8];
  int n = 0;
  steps[n++] = 0.f;
  for (float ca : corners) {
    // Corner angle relative to the start, along the sweep direction, in (0, |sweep|).
    float rel = clockwise ? a0 - ca : ca - a0;
    while (rel <= 0.f) rel += 2.f * kPi;
    while (rel > 2.f * kPi) rel -= 2.f * kPi;
    // The end of the sweep is appended separately, so a corner exactly there is left out and makes
    // no empty triangle.
    if (rel < std::abs(sweep)) steps[n++] = rel;
  }
  // At most four corners to order: an insertion sort (std::sort's unrolled loops make GCC
  // warn of reads past the array it cannot see are never made).
  for (int i = 2; i < n; ++i) {
    for (int j = i; j > 1 && steps[j] < steps[j - 1]; --j) std::swap(steps[j], steps[j - 1]);
  }
  steps[n++] = std::abs(sweep);
  const Vector2 uc = uvAt(c);
  for (int i = 0; i + 1 < n; ++i) {
    float ta = a0 + (clockwise ? -steps[i] : steps[i]);
    float tb = a0 + (clockwise ? -steps[i + 1] : steps[i + 1]);
    Vector2 pa = boundary(ta), pb = boundary(tb);
    Triangle(m, c, pa, pb, uc, uvAt(pa), uvAt(pb), color);
  }
}

// Draws the shadow, if enabled, and then the image. Mask materials take a separate path with one
// plain quad and their own uniforms.
void UiPass::EmitImage(Element& e, const Clip& clip) {
  Image& image = *e.image;
  RectTransform* rt = image.rectTransform();
  if (!rt) return;
  const Rect rect = rt->rect();
  if (rect.width <= 0.f || rect.height <= 0.f) return;
  const glm::mat4 m = rt->localToWorldMatrix();
  // Registered sprites never move, so the one found stays good until the image names another;
  // an unknown name is looked up again next frame, as it may be registered meanwhile.
  if (!e.spriteKnown || e.spriteChanges != image.spriteChanges()) {
    const Sprite* found = image.sprite().empty() ? nullptr : SpriteRegistry::Find(image.sprite());
    e.sprite = found ? found : WhiteSprite();
    e.spriteKnown = found || image.sprite().empty();
    e.spriteChanges = image.spriteChanges();
  }
  const Sprite* sprite = e.sprite;
  // Runs each time such an image is emitted, so the callback has to be cheap for a sprite it has
  // already rendered.
  if (!sprite->thumbnailOf.empty() && thumbnails_) thumbnails_(*sprite);
  const Vector4 r(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax());

  if (IsMaskShader(image.material().shader())) {
    const UiMaterial& mat = image.material();
    // This reference stays good through the Quad call below, which adds vertices but no items.
    Item& b = ItemFor(sprite->texture.get(), Shader::Program::UiMask, 0, clip);
    Vector4 center = mat.GetVector("_Center");
    b.center = Vector2(center.x, center.y);
    b.halfSize = Vector2(mat.GetFloat("_SliderX"), mat.GetFloat("_SliderY"));
    if (Canvas* canvas = image.canvas()) {
      Vector3 cc = canvas->transform()->position();
      b.canvasMap = Vector4(cc.x, cc.y, canvas->scaleFactor(), 0.f);
    }
    Quad(m, {r.x, r.y}, {r.z, r.w}, {0, 0}, {1, 1}, Premultiplied(image.color()));
    return;
  }

  // Shared by the shadow and the image, so both get the same shape and fill; only matrix and
  // colour differ.
  auto geometry = [&](const glm::mat4& mm, Rgba8 color) {
    const Image::Type type = image.type();
    if (type == Image::Type::Filled && image.fillMethod() == Image::FillMethod::Radial360) {
      RadialGeometry(mm, r, *sprite, image.fillAmount(), image.fillOrigin(), image.fillClockwise(), color);
      return;
    }
    int axis = -1;
    float from = 0.f, to = 0.f;
    if (type == Image::Type::Filled) {
      const float f = image.fillAmount();
      if (image.fillMethod() == Image::FillMethod::Horizontal) {
        axis = 0;
        // Origin 1 fills from the far side: at 0.25 on x from 0 to 100 it keeps 75 to 100, and
        // otherwise 0 to 25.
        from = image.fillOrigin() == 1 ? r.z - f * (r.z - r.x) : r.x;
        to = image.fillOrigin() == 1 ? r.z : r.x + f * (r.z - r.x);
      } else {
        axis = 1;
        from = image.fillOrigin() == 1 ? r.w - f * (r.w - r.y) : r.y;
        to = image.fillOrigin() == 1 ? r.w : r.y + f * (r.w - r.y);
      }
    }
    SlicedGeometry(mm, r, *sprite, axis, from, to, color);
  };
  if (Shadow* shadow = e.shadow; shadow && shadow->enabled()) {
    // Emitted first so it lies beneath the image. Both use the same texture, so the image normally
    // extends this item and one draw keeps their order.
    ItemFor(sprite->texture.get(), Shader::Program::Ui, 0, clip);
    Vector4 sc = shadow->effectColor;
    // The shadow fades along with the image's own alpha.
    sc.w *= image.color().w;
    // The offset is applied before the element's matrix, so it is in local units and turns and
    // scales with the element.
    const glm::mat4 shifted =
        m * glm::translate(glm::mat4(1.f), Vector3(shadow->effectDistance.x, shadow->effectDistance.y, 0.f));
    geometry(shifted, Premultiplied(sc));
  }
  ItemFor(sprite->texture.get(), Shader::Program::Ui, 0, clip);
  geometry(m, Premultiplied(image.color()));
}

// Lays the string out anew on every call and emits a quad per glyph from the font atlas, in mode
// 1, where images use 0. The shadow goes first, to end up beneath the text.
void UiPass::EmitText(const Element& e, const Clip& clip) {
  Text& text = *e.text;
  if (text.text().empty()) return;
  RectTransform* rt = text.rectTransform();
  FontAtlas* font = FontAtlas::Default();
  if (!rt || !font) return;
  glyphs_.clear();
  const Rect box = rt->rect();
  const float size = TextLayout::FittedSize(*font, text, box.size());
  TextLayout::Layout(*font, text.text(), size, text.alignment(), box, glyphs_);
  if (glyphs_.empty()) return;
  const glm::mat4 m = rt->localToWorldMatrix();
  // Outline width in distance-field units: canvas units times atlas pixels per canvas unit.
  const float atlasPerUnit = FontAtlas::kBakeSize / size;
  Rgba8 outline{}, style{0, 0, 0, 0};
  float outlineValue = 0.f;
  if (Outline* o = e.outline; o && o->enabled()) {
    // Only the x distance sets the width, and its sign is ignored. Text at half the bake size has
    // two atlas pixels per canvas unit, so the same outline needs twice the distance value.
    outlineValue = std::clamp(std::abs(o->effectDistance.x) * atlasPerUnit * FontAtlas::ValuePerPixel(), 0.f, 0.45f);
    Vector4 oc = o->effectColor;
    oc.w *= text.color().w;
    outline = Premultiplied(oc);
    style = Rgba8::FromFloat(Vector4(outlineValue, 0.f, 0.f, 0.f));
  }
  Texture* atlas = font->texture().get();
  if (Shadow* sh = e.shadow; sh && sh->enabled()) {
    ItemFor(atlas, Shader::Program::Ui, 1, clip);
    Vector4 sc = sh->effectColor;
    sc.w *= text.color().w;
    const Rgba8 c = Premultiplied(sc);
    const glm::mat4 shifted = m * glm::translate(glm::mat4(1.f), Vector3(sh->effectDistance.x, sh->effectDistance.y, 0.f));
    for (const GlyphQuad& g : glyphs_) {
      // The outline takes the shadow's colour as well, so the shadow is as wide as the outlined
      // text.
      Quad(shifted, g.min, g.max, {g.uv.x, g.uv.y}, {g.uv.z, g.uv.w}, c, c, style);
    }
  }
  ItemFor(atlas, Shader::Program::Ui, 1, clip);
  const Rgba8 color = Premultiplied(text.color());
  for (const GlyphQuad& g : glyphs_) {
    Quad(m, g.min, g.max, {g.uv.x, g.uv.y}, {g.uv.z, g.uv.w}, color, outline, style);
  }
}

void UiPass::CollectCanvases() {
  // Active root canvases by sorting order, ties in creation order. The event system keeps every
  // enabled canvas, so no walk over all components is needed; kept storage: the per-frame list
  // allocates nothing.
  canvases_.clear();
  Engine& engine = Engine::Get();
  const EventSystem* events = engine.FindSystem<EventSystem>();
  // The canvas list comes from the event system; without one, no UI is drawn.
  if (!events) return;
  for (const Ref<Canvas>& ref : events->enabledCanvases()) {
    Canvas* canvas = ref;
    if (canvas && canvas->isActiveAndEnabled() && engine.IsLiveInLoadedScene(canvas->gameObject()) &&
        canvas->isRootCanvas()) {
      canvases_.push_back(canvas);
    }
  }
  // An insertion sort: a handful of canvases, and std::sort would allocate.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->instanceId() < b->instanceId();
  };
  for (size_t i = 1; i < canvases_.size(); ++i) {
    for (size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
}

// Returns the canvas's range in elements_, building it on first use after the cache was emptied.
// It holds indices rather than pointers because elements_ may grow when another canvas is added.
UiPass::CanvasElements UiPass::ElementsOf(const Canvas& canvas) {
  for (const CanvasElements& known : canvasElements_) {
    if (known.canvas == &canvas) return known;
  }
  // Pointers found here stay good while the structure version holds: destroying a component,
  // like every other change of shape, moves it on and empties the cache.
  CanvasElements span{&canvas, static_cast<uint32_t>(elements_.size()), 0};
  for (Graphic* g : canvas.graphics()) {
    // The masks of this element will start at the current end of masks_. All of them are pushed
    // before the next element begins, so start and count are enough to find them.
    Element e{g, dynamic_cast<Image*>(g), dynamic_cast<Text*>(g), nullptr, nullptr,
              static_cast<uint32_t>(masks_.size()), 0};
    if (!e.image && !e.text) continue;
    e.shadow = g->gameObject()->GetComponent<Shadow>();
    if (e.text) e.outline = g->gameObject()->GetComponent<Outline>();
    // Starts at the parent, so a mask does not clip a graphic on its own object. Disabled masks
    // are recorded as well, since ClipOf checks that each frame.
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) {
      auto* mask = t->gameObject()->GetComponent<RectMask2D>();
      auto* rt = RectTransform::Of(t);
      if (!mask || !rt) continue;
      masks_.push_back({mask, rt});
      ++e.maskCount;
    }
    elements_.push_back(e);
    ++span.count;
  }
  canvasElements_.push_back(span);
  return span;
}

void UiPass::Build() {
  staging_.clear();
  items_.clear();
  batches_.clear();
  CollectCanvases();
  const uint64_t version = Engine::Get().structureVersion();
  // While the structure version stands still, elements, masks and found sprites are reused;
  // positions, colours and enabled states are read each time.
  if (version != elementsVersion_) {
    elements_.clear();
    masks_.clear();
    canvasElements_.clear();
    elementsVersion_ = version;
  }
  for (Canvas* canvas : canvases_) {
    const CanvasElements span = ElementsOf(*canvas);
    for (uint32_t i = span.first; i < span.first + span.count; ++i) {
      // Not const, because EmitImage stores the sprite it finds in the element.
      Element& e = elements_[i];
      // Skipping is right for shadows and outlines too, as their alpha is multiplied by this one.
      if (e.graphic->color().w <= 0.f) continue;
      const Clip clip = ClipOf(e);
      if (clip.on && (clip.rect.z <= clip.rect.x || clip.rect.w <= clip.rect.y)) continue;
      if (e.image) {
        EmitImage(e, clip);
      } else {
        EmitText(e, clip);
      }
    }
  }
  // The order is fixed: Order needs the boxes and texture numbers from FinishItems, and Batches
  // needs the sorted order and the areas.
  FinishItems();
  Order();
  Batches();
}

void UiPass::Draw(const PixelRect& vp) {
  if (batches_.empty() || vertices_.empty()) return;
  stream_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 projection = glm::ortho(0.f, static_cast<float>(vp.width), 0.f, static_cast<float>(vp.height));
  static constexpr GLint kUnits[kTextureSlots] = {0, 1, 2, 3, 4, 5, 6, 7};
  GlProgram* current = nullptr;
  std::array<Texture*, kTextureSlots> bound{};  // what each unit holds, as far as this pass knows
  // A glyph atlas this frame draws from, for the batches that keep a slot for one.
  Texture* frameGlyphs = nullptr;
  for (Texture* t : textureIds_) {
    if (IsGlyphs(t)) frameGlyphs = t;
  }
  for (const Batch& b : batches_) {
    if (b.quadCount <= 0) continue;
    const bool mask = b.program == Shader::Program::UiMask;
    GlProgram& p = mask ? shaders_->Get(b.program) : shaders_->Ui(b.textureCount);
    if (&p != current) {
      glUseProgram(p.id());
      glUniformMatrix4fv(p.location(GlProgram::kProjection), 1, GL_FALSE, glm::value_ptr(projection));
      glUniform1iv(p.location(GlProgram::kTextures), ShaderLibrary::UiSlotsFor(b.textureCount), kUnits);
      glUniform2f(p.location(GlProgram::kViewOrigin), static_cast<float>(vp.x), static_cast<float>(vp.y));
      current = &p;
    }
    if (mask) {
      glUniform2f(p.location(GlProgram::kCenter), b.center.x, b.center.y);
      glUniform2f(p.location(GlProgram::kHalfSize), b.halfSize.x, b.halfSize.y);
      glUniform1f(p.location(GlProgram::kCornerRadius), 24.f);
      glUniform4f(p.location(GlProgram::kCanvasMap), b.canvasMap.x, b.canvasMap.y, b.canvasMap.z, 0.f);
    } else {
      // Units the batch leaves empty hold textures of the kind the program meets there in
      // other batches: a glyph atlas in a kept slot 0, one of the batch's images above its own.
      Texture* image = b.textures[0] && !IsGlyphs(b.textures[0]) ? b.textures[0] : b.textures[1];
      const int units = ShaderLibrary::UiSlotsFor(b.textureCount);
      for (int i = 0; i < units; ++i) {
        Texture* t = i < b.textureCount ? b.textures[static_cast<size_t>(i)] : image;
        if (i == 0 && b.glyphSlotKept) t = frameGlyphs;
        if (!t || bound[static_cast<size_t>(i)] == t) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        GpuCache::TextureName(*t);
        bound[static_cast<size_t>(i)] = t;
      }
    }
    stream_.Bind();
    stream_.DrawQuads(b.firstQuad, b.quadCount);
    ++stats_.drawCalls;
    stats_.quads += b.quadCount;
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
