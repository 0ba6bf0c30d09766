// CPU-side images: the mip chain sent with a texture, and the procedural sprites painted on the
// preload worker.

#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_registry.h"

namespace engine {
namespace {

TEST(TextureMipChain, EachTexelIsTheRoundedMeanOfTheRoundedRowMeansAbove) {
  // 4 x 2 single-channel, rows bottom-up: levels 2 x 1 and 1 x 1.
  Texture t(4, 2, Texture::Format::R8);
  t.pixels() = {0, 255, 10, 20,  //
                1, 2,   30, 41};
  const auto& chain = t.MipChain();
  ASSERT_EQ(chain.size(), 2u);
  // (0, 255 | 1, 2): rows 128 and 2, then 65; (10, 20 | 30, 41): rows 15 and 36, then 26.
  EXPECT_EQ(chain[0], (std::vector<uint8_t>{65, 26}));
  // One row left: it is averaged with itself.
  EXPECT_EQ(chain[1], (std::vector<uint8_t>{46}));

  // RGBA channels are averaged apart.
  Texture rgba(2, 2);
  rgba.pixels() = {255, 0, 0,   255, 0, 255, 0, 255,  //
                   0,   0, 255, 255, 0, 0,   0, 255};
  ASSERT_EQ(rgba.MipChain().size(), 1u);
  EXPECT_EQ(rgba.MipChain()[0], (std::vector<uint8_t>{64, 64, 64, 255}));

  EXPECT_TRUE(Texture(1, 1).MipChain().empty()) << "a single texel has no smaller level";
  Texture odd(6, 4);
  EXPECT_FALSE(odd.powerOfTwo());
  EXPECT_TRUE(odd.MipChain().empty()) << "other sizes are left to GL";
}

TEST(TextureMipChain, IsMadeAgainAfterThePixelsChange) {
  Texture t(2, 1, Texture::Format::R8);
  t.pixels() = {10, 20};
  EXPECT_EQ(t.MipChain()[0], (std::vector<uint8_t>{15}));
  t.pixels() = {100, 200};
  t.MarkChanged();
  EXPECT_EQ(t.MipChain()[0], (std::vector<uint8_t>{150}));
  t.pixels()[0] = 0;
  t.MarkRowsChanged(0, 1);
  EXPECT_EQ(t.MipChain()[0], (std::vector<uint8_t>{100}));
}

TEST(SpriteRegistry, SpritesPaintedInTheBackgroundMatchAndGiveWayToRegisteredOnes) {
  Sprite mine;
  mine.texture = std::make_shared<Texture>(4, 4);
  SpriteRegistry::Register("UI/Ring", mine);
  SpriteRegistry::PaintAllInBackground();
  const Sprite* ring = SpriteRegistry::Find("UI/Ring");
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->texture, mine.texture) << "registered before the painted ones arrived";
  for (const std::string& id : {std::string("Icons/Trophy"), std::string("UI/Button")}) {
    SCOPED_TRACE(id);
    const Sprite* found = SpriteRegistry::Find(id);
    Sprite fresh;
    ASSERT_TRUE(found && SpriteRegistry::Paint(id, fresh));
    EXPECT_EQ(found->texture->pixels(), fresh.texture->pixels());
    EXPECT_EQ(found->border, fresh.border);
    EXPECT_EQ(found->texture->MipChain(), fresh.texture->MipChain());
  }
}

}  // namespace
}  // namespace engine
