/*
 * Turns UTF-8 text and font metrics into line widths, block sizes and positioned glyph quads. Each
 * pass splits the text at '\n', decodes code points one by one and sums kerning and advances,
 * scaled from the atlas's bake size to the wanted size. FittedSize picks a size by measuring;
 * Bounds and Layout then place the block with the same arithmetic, so a change to one must be made
 * in the other. The y axis points up, so later lines have lower baselines.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_atlas.h"

namespace engine {
namespace {

// Must add up kerning and advances just as Layout moves its pen, or centred and right-aligned
// lines shift. The pair (0, cp) at a line start is not kerned.
float LineWidth(FontAtlas& font, std::string_view line, float scale) {
  float w = 0.f;
  uint32_t prev = 0;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = TextLayout::NextCodepoint(line, i);
    if (prev) w += font.Kerning(prev, cp) * scale;
    w += font.GetGlyph(cp).advance * scale;
    prev = cp;
  }
  return w;
}

// Empty text counts as one line and "a\n" as two, matching the split loops below, which also visit
// an empty last line.
int LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Needs i < s.size(). The lead byte gives the number of continuation bytes, and each of those adds
// six bits: C3 A9 becomes (0x03 << 6) | 0x29 = 0xE9.
uint32_t TextLayout::NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  // Catches a stray lead byte and a sequence cut off by the end of the string. The (extra == 0)
  // term lets a plain ASCII byte pass in the last position.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) {
      // Skips just the lead byte, so the byte that broke the sequence is read afresh: C3 41 gives
      // U+FFFD, then 'A'.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

Vector2 TextLayout::Measure(FontAtlas& font, std::string_view text, float fontSize) {
  const float scale = fontSize / FontAtlas::kBakeSize;
  float widest = 0.f;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    widest = std::max(widest, LineWidth(font, line, scale));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Counts a full line height for every line, so this can differ from the height Bounds gives,
  // which runs from ascent to descent.
  return {widest, LineCount(text) * font.lineHeight() * scale};
}

float TextLayout::FittedSize(FontAtlas& font, const Text& text, Vector2 box) {
  const float largest = static_cast<float>(text.fontSize());
  if (!text.bestFit() || text.text().empty()) return largest;
  const float smallest = static_cast<float>(text.minFontSize());
  auto fits = [&](float size) {
    const Vector2 m = Measure(font, text.text(), size);
    return m.x <= box.x && m.y <= box.y;
  };
  if (fits(largest)) return largest;
  // Width and height grow in proportion to the size: start at the proportional size, then step
  // down past any rounding.
  const Vector2 m = Measure(font, text.text(), largest);
  // With size 40, a measured width of 130 and a box width of 100, the width allows 30.77, floored
  // to 30. The tighter of width and height wins. The minimum is returned even when the text still
  // overflows at that size.
  float size = largest;
  if (m.x > 0.f) size = std::min(size, largest * box.x / m.x);
  if (m.y > 0.f) size = std::min(size, largest * box.y / m.y);
  size = std::max(std::floor(size), smallest);
  while (size > smallest && !fits(size)) size -= 1.f;
  return size;
}

Rect TextLayout::Bounds(FontAtlas& font, std::string_view text, float fontSize, TextAnchor a,
                        const Rect& rect) {
  const float scale = fontSize / FontAtlas::kBakeSize;
  const float lineHeight = font.lineHeight() * scale;
  const float ascent = font.ascent() * scale, descent = font.descent() * scale;
  const int lines = LineCount(text);
  // The anchor's value is read as row * 3 + column, from the top left: 5 is row 1, column 2, so
  // middle right.
  const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  // Descent is a signed offset from the baseline, negative below it. Two lines with line height
  // 20, ascent 15 and descent -5 span 20 + 15 + 5 = 40.
  const float blockHeight = (lines - 1) * lineHeight + ascent - descent;
  const float top = row == 0   ? rect.yMax()
                    : row == 1 ? rect.center().y + blockHeight * 0.5f
                               : rect.yMin() + blockHeight;
  float left = 0.f, right = 0.f;
  bool first = true;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const float width = LineWidth(font, line, scale);
    const float pen = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - width * 0.5f : rect.xMax() - width;
    left = first ? pen : std::min(left, pen);
    right = first ? pen + width : std::max(right, pen + width);
    first = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return Rect{left, top - blockHeight, right - left, blockHeight};
}

void TextLayout::Layout(FontAtlas& font, std::string_view text, float fontSize, TextAnchor a,
                        const Rect& rect, std::vector<GlyphQuad>& out) {
  if (text.empty()) return;
  const float scale = fontSize / FontAtlas::kBakeSize;
  const float lineHeight = font.lineHeight() * scale;
  const float ascent = font.ascent() * scale, descent = font.descent() * scale;
  const int lines = LineCount(text);
  const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  // The block spans from the first line's ascent to the last line's descent.
  const float blockHeight = (lines - 1) * lineHeight + ascent - descent;
  float top;
  if (row == 0) {
    top = rect.yMax();
  } else if (row == 1) {
    top = rect.center().y + blockHeight * 0.5f;
  } else {
    top = rect.yMin() + blockHeight;
  }
  // Glyph boxes are relative to the baseline, so the first one lies an ascent below the block's
  // top.
  float baseline = top - ascent;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const float width = LineWidth(font, line, scale);
    float pen = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - width * 0.5f : rect.xMax() - width;
    uint32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
      uint32_t cp = NextCodepoint(line, i);
      if (prev) pen += font.Kerning(prev, cp) * scale;
      const FontAtlas::Glyph& g = font.GetGlyph(cp);
      // A glyph that is not visible adds no quad but still moves the pen and takes part in
      // kerning.
      if (g.visible) {
        out.push_back({Vector2(pen, baseline) + g.min * scale, Vector2(pen, baseline) + g.max * scale, g.uv});
      }
      pen += g.advance * scale;
      prev = cp;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
    baseline -= lineHeight;
  }
}

}  // namespace engine
