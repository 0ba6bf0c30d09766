#pragma once
// A font's glyphs as signed distance fields in one single-channel atlas, rasterised with
// stb_truetype the first time each glyph is drawn. One atlas serves every size: the UI shader
// turns distance into crisp, anti-aliased edges (and outlines) at any scale.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class FontAtlas {
 public:
  static constexpr float kBakeSize = 48.f;  // em size in atlas pixels
  static constexpr int kPadding = 6;        // distance field spread, atlas pixels
  static constexpr int kAtlasWidth = 1024;
  // The atlas starts this tall (room for the Latin glyphs a game shows) and doubles when full.
  static constexpr int kInitialHeight = 512;
  static constexpr int kMaxHeight = 2048;
  // The game's font, shipped with its assets: the glyphs of DejaVu Sans Bold its texts use
  // (scripts/subset-font makes it).
  static std::filesystem::path DefaultFontPath();

  struct Glyph {
    // Quad relative to the pen on the baseline, in atlas pixels, y up.
    Vector2 min{0.f}, max{0.f};
    Vector4 uv{0.f};  // min xy, max zw
    float advance = 0.f;
    bool visible = false;  // false for spaces and glyphs the font lacks
  };

  // The process's default font (DejaVu Sans Bold); nullptr when it cannot be read (logged once).
  static FontAtlas* Default();
  // Loads the default font and rasterises the printable ASCII glyphs on a worker thread (a
  // launch starts it beside the window's opening); Default takes the result.
  static void PrepareDefaultInBackground();

  bool Load(const std::filesystem::path& path, std::string* error);
  // The glyphs made so far (atlas, metrics, packing) kept in the painted cache, keyed by the
  // font file's bytes, the atlas's settings and the rasteriser's code; Restore takes them back
  // into a freshly loaded font of the same file, false when the cache has none or a stale or
  // damaged copy (the font is then unchanged).
  void SaveGlyphs() const;
  bool RestoreGlyphs();
  const Glyph& GetGlyph(uint32_t codepoint);
  // Kerning between two glyphs in atlas pixels.
  float Kerning(uint32_t a, uint32_t b) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // Distance-field value change per atlas pixel of distance (for outline widths).
  static float ValuePerPixel() { return 0.5f / kPadding; }
  TexturePtr texture() const { return texture_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  bool Rasterise(uint32_t codepoint, Glyph& g);
  uint64_t CacheKey() const;
  bool Grow();

  std::vector<unsigned char> fontData_;
  std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
  float scale_ = 1.f;
  float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
  TexturePtr texture_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool full_ = false;
};

}  // namespace engine
