#pragma once
// Places the glyphs of a UTF-8 string in a UI rectangle: lines split at '\n', each aligned
// left, centred or right, the block aligned top, middle or bottom, at a font size in canvas
// units. Text may run past the rectangle (it is never cut).

#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine {

class FontAtlas;

struct GlyphQuad {
  Vector2 min{0.f}, max{0.f};  // local units
  Vector4 uv{0.f};
};

class TextLayout {
 public:
  // Appends one quad per visible glyph to `out`.
  static void Layout(FontAtlas& font, std::string_view text, float fontSize, TextAnchor alignment,
                     const Rect& rect, std::vector<GlyphQuad>& out);
  // Width of the widest line and height of all lines, in local units.
  static Vector2 Measure(FontAtlas& font, std::string_view text, float fontSize);
  // The size a label draws at in a box of `box` local units: its font size, or with best fit
  // the largest whole size down to its minimum at which Measure fits the box.
  static float FittedSize(FontAtlas& font, const Text& text, Vector2 box);
  // Where Layout puts the text's lines in `rect`: from the left of the widest line to its
  // right, from the top of the first line's height to the bottom of the last line's.
  static Rect Bounds(FontAtlas& font, std::string_view text, float fontSize, TextAnchor alignment,
                     const Rect& rect);
  // Reads one code point and advances `i`; bad bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);
};

}  // namespace engine
