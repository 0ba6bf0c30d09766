// The human-like player the mini-game bots share: its reactions, what it sees and when.

#include "minigames/common/human_player.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using minigametest::DelayedSight;
using minigametest::HumanPlayer;
using minigametest::PlayerKind;

// The bands follow from DrawReaction, which clamps a normal draw to two spreads around the mean:
// Average gives 0.35 ± 2 × 0.1, so 0.15 to 0.55. Slow has no spread and returns its mean without
// drawing, hence equal bounds.
TEST(HumanPlayer, ReactsWithinEachKindsBandAndOneSeedRepeats) {
  struct Band {
    PlayerKind kind;
    float lo, hi, mean;
  };
  for (const Band& b : {Band{PlayerKind::Good, 0.15f, 0.35f, 0.25f},
                        Band{PlayerKind::Average, 0.15f, 0.55f, 0.35f},
                        Band{PlayerKind::Slow, 0.5f, 0.5f, 0.5f}}) {
    SCOPED_TRACE(minigametest::KindName(b.kind));
    // Both players must draw in step: each constructor takes one reaction, then each loop pass
    // takes one from each, so an extra draw on either side would break the equality.
    HumanPlayer p(b.kind, 3), again(b.kind, 3);
    float sum = 0.f, lo = 9.f, hi = 0.f;
    for (int i = 0; i < 2000; ++i) {
      const float r = p.NextReaction();
      EXPECT_EQ(r, again.NextReaction());
      sum += r;
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    EXPECT_GE(lo, b.lo - 1e-4f);
    EXPECT_LE(hi, b.hi + 1e-4f);
    // With a spread of 0.1 the mean of 2000 draws strays by about 0.002, so 0.01 leaves ample
    // room.
    EXPECT_NEAR(sum / 2000.f, b.mean, 0.01f);
    if (b.kind != PlayerKind::Slow) {
      EXPECT_GT(hi - lo, 0.1f) << "a spread, not one figure";
    }
  }
  EXPECT_TRUE(HumanPlayer(PlayerKind::Average, 1).Looks());
  EXPECT_FALSE(HumanPlayer(PlayerKind::Careless, 1).Looks());
  EXPECT_TRUE(HumanPlayer(PlayerKind::Careless, 1).Acts());
  EXPECT_FALSE(HumanPlayer(PlayerKind::Idle, 1).Acts());
}

TEST(HumanPlayer, ActsOnThePictureOfAReactionAgo) {
  DelayedSight<int> sight;
  // The 61 pictures span one second, so See, which trims beyond two seconds, drops none.
  for (int frame = 0; frame <= 60; ++frame) sight.See(frame / 60.0, frame);
  const double now = 1.0;
  EXPECT_EQ(sight.Seen(now, 0.f) ? *sight.Seen(now, 0.f) : -1, 60);
  ASSERT_TRUE(sight.Seen(now, 0.25f));
  // The cutoff is 1.0 - 0.25 = 0.75 s, the stamp of frame 45; Seen's small tolerance keeps
  // rounding from pushing it back to 44.
  EXPECT_EQ(*sight.Seen(now, 0.25f), 45);
  EXPECT_EQ(sight.Seen(now, 1.5f), nullptr) << "nothing was on screen that long ago";
}

TEST(HumanPlayer, SeesOnlyWhatTheCameraShowsOutsideTheHud) {
  engine::TestWorld world;
  auto* eye = world.Create("Eye");
  eye->transform()->SetPosition(engine::Vector3(0.f, 0.f, -10.f));
  engine::Camera* camera = eye->AddComponent<engine::Camera>();
  const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());

  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* bar = engine::GameObject::Create<engine::RectTransform>("TopBar", canvas->transform());
  bar->AddComponent<engine::Image>();
  auto* rt = static_cast<engine::RectTransform*>(bar->transform());
  // The bar spans the full width and the top 15% of the height, well under the half-screen area
  // above which HudRects ignores a graphic.
  rt->SetAnchorMin(engine::Vector2(0.f, 0.85f));
  rt->SetAnchorMax(engine::Vector2(1.f, 1.f));
  rt->SetSizeDelta(engine::Vector2(0.f));
  world.Frame();
  const auto hud = minigametest::HudRects({canvas->gameObject()});
  ASSERT_EQ(hud.size(), 1u);

  const auto centre = minigametest::OnScreen(*camera, engine::Vector3(0.f), hud);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, w * 0.5f, 1.f);
  EXPECT_NEAR(centre->y, h * 0.5f, 1.f);
  EXPECT_FALSE(minigametest::OnScreen(*camera, engine::Vector3(0.f, 0.f, -20.f), hud)) << "behind";
  EXPECT_FALSE(minigametest::OnScreen(*camera, engine::Vector3(500.f, 0.f, 0.f), hud)) << "aside";
  // High on the screen, under the bar: on camera but hidden.
  const engine::Vector3 high = camera->ScreenToWorldPoint(engine::Vector3(w * 0.5f, h * 0.95f, 10.f));
  // The point lies at 95% of the height, inside the bar's 85% to 100%, so only passing the
  // rectangles changes the answer.
  EXPECT_TRUE(minigametest::OnScreen(*camera, high));
  EXPECT_FALSE(minigametest::OnScreen(*camera, high, hud));
  // The canvas stays active, so the empty result comes from the bar's own state. HudRects is
  // called again because `hud` is a snapshot.
  bar->SetActive(false);
  EXPECT_TRUE(minigametest::HudRects({canvas->gameObject()}).empty());
}
