// The font's glyphs kept in the painted cache: restored, they are the glyphs the font made, and
// the atlas goes on packing new glyphs beside them; a cache made from other font bytes is
// stale and not taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/font_atlas.h"
#include "engine/render/painted_cache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FontAtlasCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rovanta-glyphs-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    PaintedCache::folder = dir_ / "painted-cache";
    font_ = dir_ / "font.ttf";
    fs::copy_file(FontAtlas::DefaultFontPath(), font_);
  }
  void TearDown() override {
    PaintedCache::folder.clear();
    fs::remove_all(dir_);
  }
  fs::path dir_, font_;
};

TEST_F(FontAtlasCacheTest, RestoredGlyphsMatchAndNewOnesPackBesideThem) {
  FontAtlas made;
  ASSERT_TRUE(made.Load(font_, nullptr));
  EXPECT_FALSE(made.RestoreGlyphs()) << "nothing kept yet";
  for (char c : std::string("Rovanta 0123456789")) made.GetGlyph(static_cast<uint8_t>(c));
  made.SaveGlyphs();

  FontAtlas restored;
  ASSERT_TRUE(restored.Load(font_, nullptr));
  ASSERT_TRUE(restored.RestoreGlyphs());
  EXPECT_EQ(restored.glyphCount(), made.glyphCount());
  EXPECT_EQ(restored.texture()->pixels(), made.texture()->pixels());
  for (char c : std::string("Rov9 ")) {
    const FontAtlas::Glyph& a = made.GetGlyph(static_cast<uint8_t>(c));
    const FontAtlas::Glyph& b = restored.GetGlyph(static_cast<uint8_t>(c));
    EXPECT_EQ(a.uv, b.uv) << c;
    EXPECT_EQ(a.min, b.min) << c;
    EXPECT_EQ(a.advance, b.advance) << c;
    EXPECT_EQ(a.visible, b.visible) << c;
  }
  // A glyph neither had: both pack it at the same place, over none of the old ones.
  const std::vector<uint8_t> before = restored.texture()->pixels();
  const FontAtlas::Glyph& w1 = made.GetGlyph('W');
  const FontAtlas::Glyph& w2 = restored.GetGlyph('W');
  EXPECT_EQ(w1.uv, w2.uv);
  EXPECT_EQ(restored.texture()->pixels(), made.texture()->pixels());
  const FontAtlas::Glyph& r = restored.GetGlyph('R');
  const int width = FontAtlas::kAtlasWidth, height = restored.texture()->height();
  for (int y = static_cast<int>(r.uv.y * height); y < static_cast<int>(r.uv.w * height); ++y) {
    for (int x = static_cast<int>(r.uv.x * width); x < static_cast<int>(r.uv.z * width); ++x) {
      ASSERT_EQ(restored.texture()->pixels()[static_cast<size_t>(y) * width + x], before[static_cast<size_t>(y) * width + x]);
    }
  }
}

TEST_F(FontAtlasCacheTest, OtherFontBytesOrAnotherFileAreNotTaken) {
  {
    FontAtlas made;
    ASSERT_TRUE(made.Load(font_, nullptr));
    made.GetGlyph('A');
    made.SaveGlyphs();
  }
  // Another font's file under the same name (here: one byte more at its end).
  std::ofstream(font_, std::ios::binary | std::ios::app).put('\0');
  FontAtlas other;
  ASSERT_TRUE(other.Load(font_, nullptr));
  EXPECT_FALSE(other.RestoreGlyphs());
  EXPECT_EQ(other.glyphCount(), 0);
  // The sprites' file under the atlas's name: another key.
  fs::path cache = PaintedCache::folder / "font-atlas.bin";
  {
    PaintedCache::Writer w("font-atlas.bin", 42);
    w.Pod(uint32_t{7});
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_FALSE(other.RestoreGlyphs());
  EXPECT_TRUE(fs::exists(cache));
}

}  // namespace
}  // namespace engine
