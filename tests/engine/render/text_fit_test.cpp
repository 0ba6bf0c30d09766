// Best fit: a label shrinks to the largest whole size at which its text fits its box, never
// below its minimum, and draws at its own size when it fits or when best fit is off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/ui/text.h"

namespace {

using engine::TextLayout;
using engine::Vector2;

bool Fits(engine::FontAtlas& font, const std::string& s, float size, Vector2 box) {
  const Vector2 m = TextLayout::Measure(font, s, size);
  return m.x <= box.x && m.y <= box.y;
}

TEST(TextFit, ShrinksToTheLargestWholeSizeThatFitsAndNoFurther) {
  engine::FontAtlas* font = engine::FontAtlas::Default();
  ASSERT_NE(font, nullptr);
  struct Case {
    const char* why;
    std::string text;
    int size, minSize;
    bool bestFit;
    Vector2 box;
  };
  const Case cases[] = {
      {"fits as it is", "Stay", 70, 20, true, {720, 180}},
      {"too wide", "The challenge is over!", 84, 20, true, {880, 130}},
      {"too tall", "Level 5", 84, 20, true, {900, 60}},
      {"two lines, too tall", "+Gold\n(dev)", 40, 10, true, {170, 80}},
      {"best fit off", "The challenge is over!", 84, 20, false, {880, 130}},
      {"the minimum holds", "Watch a video to play this game again", 46, 40, true, {400, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    engine::Text text;
    text.SetText(c.text);
    text.SetFontSize(c.size);
    text.SetMinFontSize(c.minSize);
    text.SetBestFit(c.bestFit);
    const float size = TextLayout::FittedSize(*font, text, c.box);
    if (!c.bestFit || Fits(*font, c.text, static_cast<float>(c.size), c.box)) {
      EXPECT_EQ(size, c.size);
    } else if (!Fits(*font, c.text, static_cast<float>(c.minSize), c.box)) {
      EXPECT_EQ(size, c.minSize);
    } else {
      EXPECT_LT(size, c.size);
      EXPECT_EQ(size, std::floor(size));
      EXPECT_TRUE(Fits(*font, c.text, size, c.box)) << size;
      EXPECT_FALSE(Fits(*font, c.text, size + 1.f, c.box)) << size;
    }
  }
}

TEST(TextFit, BoundsAreWhereTheLinesAreLaidOut) {
  engine::FontAtlas* font = engine::FontAtlas::Default();
  ASSERT_NE(font, nullptr);
  const engine::Rect box{100.f, 200.f, 600.f, 150.f};
  const std::string s = "Level 5\nnext";
  const Vector2 m = TextLayout::Measure(*font, s, 50.f);
  struct Case {
    engine::TextAnchor align;
    float left, top;
  };
  const Case cases[] = {
      {engine::TextAnchor::UpperLeft, box.xMin(), box.yMax()},
      {engine::TextAnchor::MiddleCenter, box.center().x - m.x * 0.5f, box.center().y + m.y * 0.5f},
      {engine::TextAnchor::LowerRight, box.xMax() - m.x, box.yMin() + m.y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const engine::Rect r = TextLayout::Bounds(*font, s, 50.f, c.align, box);
    EXPECT_NEAR(r.xMin(), c.left, 0.01f);
    EXPECT_NEAR(r.width, m.x, 0.01f);
    EXPECT_NEAR(r.yMax(), c.top, 0.5f);
    // The glyphs Layout places sit inside the bounds (their quads carry the distance field's
    // padding, so only their pens are compared: the first glyph starts at the left edge).
    std::vector<engine::GlyphQuad> quads;
    TextLayout::Layout(*font, s, 50.f, c.align, box, quads);
    ASSERT_FALSE(quads.empty());
    float lowest = 1e9f;
    for (const auto& q : quads) lowest = std::min(lowest, q.min.y);
    EXPECT_GE(lowest + engine::FontAtlas::kPadding * 50.f / engine::FontAtlas::kBakeSize + 0.5f,
              r.yMin());
  }
}

}  // namespace
