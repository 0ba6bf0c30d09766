/*
 * Loads a font with stb_truetype and turns glyphs into distance fields packed on shelves in one
 * atlas texture. GetGlyph looks in the glyph map first and calls Rasterise on a miss, which draws
 * the shape, measures distances with DistanceGrid, finds room (growing the atlas if needed) and
 * fills in metrics and uv. The default font can be prepared by a background job that restores
 * cached glyphs or draws and saves printable ASCII; Default takes that result or loads the font
 * itself. Glyph uvs, shelf position and texture describe one atlas and must change together.
 */
#include "engine/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/render/painted_cache.h"
#include "engine/resources/assets.h"

namespace engine {
namespace {

const stbtt_fontinfo* Info(const std::vector<unsigned char>& raw) {
  return reinterpret_cast<const stbtt_fontinfo*>(raw.data());
}

constexpr int kOversample = 2;  // the glyph is drawn this much finer before its distances are taken
// Large enough to lose against any real squared distance, yet finite, so subtracting two such
// values gives 0 and not NaN.
constexpr float kFar = 1e20f;

// Squared distance to the nearest zero of f along one line (Felzenszwalb and Huttenlocher's
// lower envelope of parabolas): exact, and linear in n.
void DistanceLine(const float* f, int n, float* d, int* v, float* z) {
  // v holds the positions of the parabolas on the envelope and z the borders between them, one
  // more than the parabolas, hence z's n + 1 entries. For f = far, 0, far, far the result is 1, 0,
  // 1, 4.
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.f * q - 2.f * v[k]);
    // A crossing at or left of the top parabola's own start means that parabola is nowhere lowest,
    // so it is dropped. The loop stops by k = 0: values stay near kFar at most and are divided by
    // at least 2, so s stays above -kFar.
    while (s <= z[k]) {
      --k;
      s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.f * q - 2.f * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = float(q - v[k]) * float(q - v[k]) + f[v[k]];
  }
}

// In place: grid holds 0 at the pixels distances are measured to and kFar elsewhere; on return
// it holds squared distances to the nearest such pixel.
void DistanceGrid(std::vector<float>& grid, int w, int h) {
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
  std::vector<int> v(static_cast<size_t>(n));
  // Columns first, then rows over their results: the row pass adds the squared x offset to the
  // squared y distance already stored, which gives the full squared distance. The scratch arrays
  // fit the longer side, as both passes share them.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
    DistanceLine(f.data(), h, d.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
  }
  for (int y = 0; y < h; ++y) {
    float* row = &grid[static_cast<size_t>(y) * w];
    std::copy(row, row + w, f.begin());
    DistanceLine(f.data(), w, d.data(), v.data(), z.data());
    std::copy(d.begin(), d.begin() + w, row);
  }
}

struct LoadedFont {
  std::unique_ptr<FontAtlas> font;
  std::string error;
};

LoadedFont LoadDefault(bool withAscii) {
  LoadedFont loaded;
  auto f = std::make_unique<FontAtlas>();
  if (!f->Load(FontAtlas::DefaultFontPath(), &loaded.error)) return loaded;
  // The 95 printable ASCII glyphs are drawn and saved only if the cache could not supply a glyph
  // set.
  if (withAscii && !f->RestoreGlyphs()) {
    for (uint32_t c = 0x20; c < 0x7F; ++c) f->GetGlyph(c);
    f->SaveGlyphs();
  }
  loaded.font = std::move(f);
  return loaded;
}

Preload<LoadedFont>& Prepared() {
  static Preload<LoadedFont> prepared;
  return prepared;
}

}  // namespace

std::filesystem::path FontAtlas::DefaultFontPath() { return AssetPath("fonts/DejaVuSans-Bold.ttf"); }

void FontAtlas::PrepareDefaultInBackground() {
  // A call while a preparation is pending starts no second one.
  if (!Prepared().pending()) Prepared().Start([] { return LoadDefault(true); });
}

FontAtlas* FontAtlas::Default() {
  static std::unique_ptr<FontAtlas> font;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failure is remembered too: later calls return nullptr without
    // reading the file or logging again.
    tried = true;
    std::optional<LoadedFont> loaded = Prepared().Take();
    // With nothing prepared, the font is loaded here without ASCII, and glyphs are drawn as they
    // are asked for.
    if (!loaded) loaded = LoadDefault(false);
    if (loaded->font) {
      font = std::move(loaded->font);
    } else {
      LogError("font: {}", loaded->error);
    }
  }
  return font.get();
}

bool FontAtlas::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  // stb keeps a pointer into these bytes rather than a copy, so fontData_ must stay unchanged for
  // as long as info_ is used.
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  info_.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  if (!stbtt_InitFont(info, fontData_.data(), stbtt_GetFontOffsetForIndex(fontData_.data(), 0))) {
    if (error) *error = "not a font: " + path.string();
    return false;
  }
  scale_ = stbtt_ScaleForMappingEmToPixels(info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  ascent_ = asc * scale_;
  descent_ = desc * scale_;
  lineGap_ = gap * scale_;
  texture_ = std::make_shared<Texture>(kAtlasWidth, kInitialHeight, Texture::Format::R8);
  glyphs_.reserve(256);
  return true;
}

namespace {
constexpr const char* kGlyphCacheFile = "font-atlas.bin";
constexpr uint32_t kMaxCachedGlyphs = 1u << 16;
}  // namespace

uint64_t FontAtlas::CacheKey() const {
  // Each setting here alters the pixels or the packing; a new one that does so belongs in this
  // list, or old cache files would still match. The bake size is scaled by 1000 to keep three
  // decimals as an integer.
  const int settings[] = {static_cast<int>(kBakeSize * 1000), kPadding, kOversample, kAtlasWidth, kInitialHeight,
                          kMaxHeight};
  uint64_t key = PaintedCache::Hash(fontData_.data(), fontData_.size(), PaintedCache::CodeKey());
  return PaintedCache::Hash(settings, sizeof settings, key);
}

void FontAtlas::SaveGlyphs() const {
  if (PaintedCache::folder.empty() || info_.empty()) return;
  PaintedCache::Writer out(kGlyphCacheFile, CacheKey());
  // RestoreGlyphs reads in this same order: packing, count, code point and glyph pairs, then the
  // image. Change both together.
  const int32_t packing[4] = {shelfX_, shelfY_, shelfHeight_, full_ ? 1 : 0};
  out.Pod(packing);
  // In code-point order, so the same glyphs always make the same file.
  std::vector<uint32_t> codepoints;
  for (const auto& [cp, g] : glyphs_) codepoints.push_back(cp);
  std::sort(codepoints.begin(), codepoints.end());
  out.Pod(static_cast<uint32_t>(codepoints.size()));
  for (uint32_t cp : codepoints) {
    out.Pod(cp);
    out.Pod(glyphs_.at(cp));
  }
  out.Image(*texture_);
  out.Commit();
}

bool FontAtlas::RestoreGlyphs() {
  if (PaintedCache::folder.empty() || info_.empty()) return false;
  PaintedCache::Reader in(kGlyphCacheFile, CacheKey());
  int32_t packing[4] = {};
  uint32_t count = 0;
  // The count is bounded before it is used to reserve memory, so a damaged value cannot ask for a
  // huge table.
  if (!in.Pod(packing) || !in.Pod(count) || count > kMaxCachedGlyphs) return false;
  std::unordered_map<uint32_t, Glyph> glyphs;
  glyphs.reserve(std::max<size_t>(count, 256));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t cp = 0;
    Glyph g;
    if (!in.Pod(cp) || !in.Pod(g)) return false;
    glyphs.emplace(cp, g);
  }
  TexturePtr atlas = in.Image();
  if (!atlas || !in.Finish()) return false;
  // The packing must fit the atlas it came with, or later glyphs would be written outside it.
  if (atlas->width() != kAtlasWidth || atlas->format() != Texture::Format::R8 || atlas->height() < kInitialHeight ||
      atlas->height() > kMaxHeight || packing[0] < 1 || packing[0] > kAtlasWidth || packing[1] < 1 ||
      packing[2] < 0 || packing[1] + packing[2] > atlas->height()) {
    return false;
  }
  // Members are assigned only from here on, after the last check, which is how a failed restore
  // leaves the font as it was.
  shelfX_ = packing[0];
  shelfY_ = packing[1];
  shelfHeight_ = packing[2];
  full_ = packing[3] != 0;
  glyphs_ = std::move(glyphs);
  texture_ = std::move(atlas);
  return true;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b) const {
  if (info_.empty()) return 0.f;
  return stbtt_GetCodepointKernAdvance(Info(info_), static_cast<int>(a), static_cast<int>(b)) * scale_;
}

// The reference stays valid as more glyphs are added, because unordered_map does not move its
// elements. Growing the atlas rewrites the stored uv, though, so a copied Glyph can go stale.
const FontAtlas::Glyph& FontAtlas::GetGlyph(uint32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (!info_.empty()) Rasterise(codepoint, g);
  // Stored even if rasterising failed, so a glyph that found no room is not tried again.
  return glyphs_.emplace(codepoint, g).first->second;
}

bool FontAtlas::Rasterise(uint32_t codepoint, Glyph& g) {
  const stbtt_fontinfo* info = Info(info_);
  int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
  // A code point the font lacks is stored under its own number with the shape and advance of '?'.
  if (index == 0 && codepoint != 0) index = stbtt_FindGlyphIndex(info, '?');
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info, index, &advance, &lsb);
  // Set before the early returns, so blank glyphs and those that find no room still move the pen.
  g.advance = advance * scale_;
  // The glyph's box at the atlas scale, padded by the distance spread.
  int ix0, iy0, ix1, iy1;
  const float fine = scale_ * kOversample;
  stbtt_GetGlyphBitmapBox(info, index, fine, fine, &ix0, &iy0, &ix1, &iy1);
  if (ix1 <= ix0 || iy1 <= iy0) return true;  // a blank glyph (space)
  // Rounding outwards keeps the whole shape inside the box. With fine edges 3 and 42, tx0 is 1 - 6
  // = -5 and tx1 is 21 + 6 = 27, so w is 32 and fw 64.
  const int tx0 = static_cast<int>(std::floor(ix0 / float(kOversample))) - kPadding;
  const int ty0 = static_cast<int>(std::floor(iy0 / float(kOversample))) - kPadding;
  const int tx1 = static_cast<int>(std::ceil(ix1 / float(kOversample))) + kPadding;
  const int ty1 = static_cast<int>(std::ceil(iy1 / float(kOversample))) + kPadding;
  const int w = tx1 - tx0, h = ty1 - ty0, xoff = tx0, yoff = ty0;
  // Coverage four times finer, then the exact distance from every fine pixel to the nearest
  // pixel of the other side; each atlas pixel averages the four fine pixels round its centre.
  const int fw = w * kOversample, fh = h * kOversample;
  std::vector<unsigned char> coverage(static_cast<size_t>(fw) * fh, 0);
  // The start offset places the tight bitmap inside the padded grid, and fw as the stride skips
  // the rest of each row.
  stbtt_MakeGlyphBitmap(info, coverage.data() + (iy0 - ty0 * kOversample) * fw + (ix0 - tx0 * kOversample),
                        ix1 - ix0, iy1 - iy0, fw, fine, fine, index);
  std::vector<float> toInside(coverage.size()), toOutside(coverage.size());
  for (size_t i = 0; i < coverage.size(); ++i) {
    const bool in = coverage[i] >= 128;
    toInside[i] = in ? 0.f : kFar;
    toOutside[i] = in ? kFar : 0.f;
  }
  DistanceGrid(toInside, fw, fh);
  DistanceGrid(toOutside, fw, fh);
  std::vector<unsigned char> sdfPixels(static_cast<size_t>(w) * h);
  unsigned char* sdf = sdfPixels.data();
  // Here 128 / 6 / 2, about 10.67. A point 6 fine pixels (3 atlas pixels) inside the edge gets
  // about 128 + 64 = 192, one as far outside about 64; the edge itself lies at 128.
  const float valuePerFinePixel = 128.f / kPadding / kOversample;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0.f;
      // The 2 x 2 fine pixels round the atlas pixel's centre.
      for (int dy = kOversample / 2 - 1; dy <= kOversample / 2; ++dy) {
        for (int dx = kOversample / 2 - 1; dx <= kOversample / 2; ++dx) {
          const size_t i = static_cast<size_t>(y * kOversample + dy) * fw + (x * kOversample + dx);
          // The edge lies half a fine pixel beyond the last pixel of a side.
          sum += toInside[i] > 0.f ? -(std::sqrt(toInside[i]) - 0.5f) : std::sqrt(toOutside[i]) - 0.5f;
        }
      }
      sdf[static_cast<size_t>(y) * w + x] =
          static_cast<unsigned char>(std::clamp(128.f + sum * 0.25f * valuePerFinePixel, 0.f, 255.f));
    }
  }
  // Once set, full_ turns away later new shapes whatever their size; glyphs already in the map
  // keep working.
  if (full_) return false;
  // Shelf packing, one pixel apart.
  if (shelfX_ + w + 1 > kAtlasWidth) {
    // With shelfX_ at 1000 and w at 32, 1033 exceeds 1024, so the glyph opens a new shelf above
    // the tallest glyph of the last one.
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  // One doubling may not be enough, so the room is tested again after each, up to kMaxHeight.
  while (shelfY_ + h + 1 > texture_->height()) {
    if (!Grow()) {
      full_ = true;
      LogWarning("font atlas full: glyph U+{:04X} not drawn", codepoint);
      return false;
    }
  }
  // The atlas stores rows bottom-up; stb's bitmap is top-down.
  auto& px = texture_->pixels();
  const int x0 = shelfX_, y0 = shelfY_;
  for (int row = 0; row < h; ++row) {
    int ty = y0 + (h - 1 - row);
    std::memcpy(&px[static_cast<size_t>(ty) * kAtlasWidth + x0], sdf + static_cast<size_t>(row) * w,
                static_cast<size_t>(w));
  }
  texture_->MarkRowsChanged(y0, y0 + h);
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  // stb's offsets are from the pen to the bitmap's top-left, y down.
  g.min = Vector2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
  g.max = Vector2(static_cast<float>(xoff + w), static_cast<float>(-yoff));
  // The height is read after any growth. Grow rescales only glyphs already in the map, and this
  // one is not there yet.
  const float sx = 1.f / kAtlasWidth, sy = 1.f / texture_->height();
  g.uv = Vector4(x0 * sx, y0 * sy, (x0 + w) * sx, (y0 + h) * sy);
  g.visible = true;
  return true;
}

bool FontAtlas::Grow() {
  const int oldH = texture_->height();
  if (oldH >= kMaxHeight) return false;
  // A new texture object replaces the old one, so a pointer taken from texture() earlier still
  // shows the smaller atlas and must be fetched again to match the new uvs.
  auto bigger = std::make_shared<Texture>(kAtlasWidth, oldH * 2, Texture::Format::R8);
  // Rows go bottom-up, so the old rows keep their place; only the v coordinates halve.
  std::memcpy(bigger->pixels().data(), texture_->pixels().data(), texture_->pixels().size());
  for (auto& [cp, g] : glyphs_) {
    // Row 256 of 512 has v = 0.5; in an atlas of 1024 rows the same row has 0.25.
    g.uv.y *= 0.5f;
    g.uv.w *= 0.5f;
  }
  texture_ = std::move(bigger);
  return true;
}

}  // namespace engine
