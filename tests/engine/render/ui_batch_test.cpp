// The UI pass draws many sprites, texts and clipped lists in few draw calls. Drawn together, every
// element must look exactly as it does drawn alone (a wrong texture slot or mode shows at once),
// and a clip rectangle must keep exactly the pixels a scissor box rounded outwards keeps.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "renderer_test.h"

using engine::Vector2;
using engine::Vector4;

namespace {

using rendertest::Element;

constexpr int kUiW = 540, kUiH = 960;  // half the canvas: 0.5 screen pixels per canvas unit

engine::Image* Picture(engine::Transform* parent, Vector2 center, Vector2 size, const std::string& sprite,
                       Vector4 color) {
  auto* image = Element(sprite, parent, center, size)->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  return image;
}

engine::Text* Label(engine::Transform* parent, Vector2 center, Vector2 size, const std::string& text) {
  auto* label = Element("Txt" + text, parent, center, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(40);
  label->SetColor(Vector4(1.f, 0.9f, 0.2f, 1.f));
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  return label;
}

class UiBatchTest : public rendertest::RendererTest<kUiW, kUiH> {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    if (HasFatalFailure()) return;
    canvas_ = engine::Canvas::CreateRoot("UICanvas");
  }
  int UiDrawCalls() const { return renderer_->lastFrame().drawCalls - renderer_->lastFrame().sceneDrawCalls; }

  engine::Canvas* canvas_ = nullptr;
};

// Pixels in [x0, x1) x [y0, y1) (y from the bottom) that differ between two frames.
int Differing(const rendertest::Image& a, const rendertest::Image& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(kUiH - 1 - y) * kUiW + x) * 4;
      for (int k = 0; k < 4; ++k) n += a.rgba[i + k] != b.rgba[i + k] ? 1 : 0;
    }
  }
  return n;
}


TEST_F(UiBatchTest, SpritesTextsAndAClippedListTakeFewDrawsAndEachLooksAsItDoesAlone) {
  engine::Transform* root = canvas_->transform();
  // Six sprites (each its own texture, some mipmapped, some nine-sliced), each followed by a
  // label, so texture and image/text mode change at every element.
  const char* sprites[] = {"Icons/Coin", "Icons/Star", "UI/Button", "Icons/Lock", "UI/Ring", "Icons/Play"};
  std::vector<engine::GameObject*> elements;
  for (int i = 0; i < 6; ++i) {
    const Vector2 c(140.f + 160.f * i, 1700.f);
    elements.push_back(Picture(root, c, {110, 90}, sprites[i], Vector4(1.f))->gameObject());
    elements.push_back(Label(root, c - Vector2(0, 110), {150, 70}, std::to_string(i) + "K")->gameObject());
  }
  // A list cut by its viewport mid-row and mid-glyph.
  auto* viewport = Element("Viewport", root, {540, 900}, {700, 501});
  viewport->AddComponent<engine::RectMask2D>();
  for (int row = 0; row < 4; ++row) {
    const Vector2 c(350.f, 80.f + 150.f * row);
    Picture(viewport->transform(), c, {660, 130}, "UI/RoundRect", Vector4(0.2f, 0.3f + 0.15f * row, 0.8f, 1.f));
    Label(viewport->transform(), c, {400, 100}, "Row " + std::to_string(row));
  }
  elements.push_back(viewport);

  const rendertest::Image together = Frame();
  // In hierarchy order the texture changes twenty times, and eight textures are used: the
  // labels and rows move past what they do not overlap, and the small icons share slots.
  EXPECT_LE(UiDrawCalls(), 6) << "six sprites, the glyph atlas and a clipped list";

  for (size_t i = 0; i < elements.size(); ++i) {
    for (size_t j = 0; j < elements.size(); ++j) elements[j]->SetActive(i == j);
    const rendertest::Image alone = Frame();
    auto* rt = engine::RectTransform::Of(elements[i]->transform());
    std::array<engine::Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    // The element's rect in screen pixels, widened by a pixel for anti-aliased edges.
    const int x0 = std::max(static_cast<int>(corners[0].x) - 1, 0), y0 = std::max(static_cast<int>(corners[0].y) - 1, 0);
    const int x1 = std::min(static_cast<int>(corners[2].x) + 2, kUiW), y1 = std::min(static_cast<int>(corners[2].y) + 2, kUiH);
    EXPECT_EQ(Differing(together, alone, x0, y0, x1, y1), 0) << elements[i]->name();
  }
}

TEST_F(UiBatchTest, AClipKeepsExactlyThePixelsOfTheScissorBoxRoundedOutwards) {
  engine::Transform* root = canvas_->transform();
  Picture(root, {540, 960}, {1080, 1920}, "UI/White", Vector4(0.1f, 0.1f, 0.15f, 1.f));
  auto* viewport = Element("Viewport", root, {540, 960}, {100, 100});
  auto* mask = viewport->AddComponent<engine::RectMask2D>();
  // Content well past the viewport on every side: a nine-sliced panel, a glyph run, a circle.
  Picture(viewport->transform(), {0, 0}, {1000, 1400}, "UI/Panel", Vector4(0.9f, 0.5f, 0.2f, 1.f));
  Label(viewport->transform(), {0, 0}, {900, 300}, "Clipped text runs on")->SetFontSize(120);
  Picture(viewport->transform(), {200, 300}, {500, 500}, "UI/Circle", Vector4(0.2f, 0.8f, 0.4f, 0.7f));

  struct Case {
    Vector2 center, size;  // canvas units; half of them in screen pixels
  };
  const Case cases[] = {
      {{540, 960}, {400, 600}},        // whole pixels
      {{540.5f, 960.5f}, {401, 601}},  // edges on pixel centres
      {{301.3f, 1210.9f}, {333.7f, 455.1f}},
      {{777.7f, 455.5f}, {250.25f, 199.9f}},
  };
  for (const Case& c : cases) {
    auto* rt = engine::RectTransform::Of(viewport->transform());
    rt->SetAnchoredPosition(c.center);
    rt->SetSizeDelta(c.size);
    mask->SetEnabled(false);
    const rendertest::Image open = Frame();
    for (int k = 0; k < 3; ++k) viewport->transform()->GetChild(k)->gameObject()->SetActive(false);
    const rendertest::Image empty = Frame();
    for (int k = 0; k < 3; ++k) viewport->transform()->GetChild(k)->gameObject()->SetActive(true);
    mask->SetEnabled(true);
    const rendertest::Image clipped = Frame();

    std::array<engine::Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    const int x0 = static_cast<int>(std::floor(corners[0].x)), y0 = static_cast<int>(std::floor(corners[0].y));
    const int x1 = static_cast<int>(std::ceil(corners[2].x)), y1 = static_cast<int>(std::ceil(corners[2].y));
    SCOPED_TRACE(testing::Message() << "box " << x0 << "," << y0 << " to " << x1 << "," << y1);
    ASSERT_GT(Differing(open, empty, x0, y0, x1, y1), 0) << "the content shows inside the box";
    EXPECT_EQ(Differing(clipped, open, x0, y0, x1, y1), 0) << "inside the box: as drawn unclipped";
    EXPECT_EQ(Differing(clipped, empty, 0, 0, kUiW, y0) + Differing(clipped, empty, 0, y1, kUiW, kUiH) +
                  Differing(clipped, empty, 0, y0, x0, y1) + Differing(clipped, empty, x1, y0, kUiW, y1),
              0)
        << "outside the box: as if the content were not there";
  }
}

// The pass keeps what it found of the hierarchy (canvases, masks, effects, sprites) while the
// world keeps its shape; whatever changes between two frames must still show in the second.
TEST_F(UiBatchTest, CanvasesDrawBySortingOrderThenCreationAndFollowTheirOrderFrameToFrame) {
  engine::Canvas* first = engine::Canvas::CreateRoot("First");
  engine::Canvas* second = engine::Canvas::CreateRoot("Second");
  Picture(first->transform(), {540, 960}, {400, 400}, "UI/White", Vector4(1.f, 0.f, 0.f, 1.f));
  Picture(second->transform(), {540, 960}, {400, 400}, "UI/White", Vector4(0.f, 0.f, 1.f, 1.f));
  const auto centre = [&] { return Frame().At(270, 480); };
  EXPECT_GT(centre().z, 0.9f) << "equal orders: the canvas made later on top";
  first->SetSortingOrder(1);
  EXPECT_GT(centre().x, 0.9f) << "a higher order on top, nothing else in the world changed";
  first->gameObject()->SetActive(false);
  EXPECT_GT(centre().z, 0.9f) << "an inactive canvas is not drawn";
  first->gameObject()->SetActive(true);
  EXPECT_GT(centre().x, 0.9f) << "and is drawn again once active";
}

TEST_F(UiBatchTest, ANewSpriteAShadowOrAMaskAddedBetweenFramesShowsInTheNextFrame) {
  // A 100 px holder in the middle of the screen; the image, twice its size, centred on it.
  auto* holder = Element("Holder", canvas_->transform(), {540, 960}, {200, 200});
  auto* image = Picture(holder->transform(), {100, 100}, {400, 400}, "UI/Circle", Vector4(1.f));
  const int boxCorner[] = {175, 385};   // inside the image's box, outside its circle and the holder
  const int pastImage[] = {385, 365};   // right of and below the image
  const auto white = [](engine::Vector3 c) { return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f; };

  EXPECT_FALSE(white(Frame().At(boxCorner[0], boxCorner[1])));
  image->SetSprite("UI/White");
  EXPECT_TRUE(white(Frame().At(boxCorner[0], boxCorner[1]))) << "the square sprite named since";

  auto* shadow = image->gameObject()->AddComponent<engine::Shadow>();
  shadow->effectColor = Vector4(0.f, 1.f, 0.f, 1.f);
  shadow->effectDistance = Vector2(60.f, -60.f);
  const engine::Vector3 shade = Frame().At(pastImage[0], pastImage[1]);
  EXPECT_GT(shade.y, 0.9f) << "the shadow added since";
  EXPECT_LT(shade.x, 0.1f);

  holder->AddComponent<engine::RectMask2D>();
  const rendertest::Image clipped = Frame();
  EXPECT_FALSE(white(clipped.At(boxCorner[0], boxCorner[1]))) << "cut by the mask added since";
  EXPECT_TRUE(white(clipped.At(270, 480))) << "inside the mask";
}
}  // namespace
