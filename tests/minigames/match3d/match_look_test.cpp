// The table in play through the real renderer on an offscreen GL context: one object in the
// first slot and its partner held over the tray, then the pair bursting over it. The pictures are
// checked where the scene puts things; ROVANTA_SCREENSHOT_DIR=folder keeps them as PNG files.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/gl_test_context.h"
#include "support/look_camera.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/match3d/match_bot.h"
#include "minigames/match3d/match_object_templates.h"

namespace match3dtest {
namespace {

constexpr int kW = 540, kH = 960;

float Difference(Vector3 a, Vector3 b) { return glm::length(a - b); }

class MatchLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    Match3DWorld::input().SetScreenSize(kW, kH);
    std::string error;
    ASSERT_TRUE(camera_.Attach(w_.world, kW, kH, &error)) << error;
  }

  rendertest::Image Shoot(const std::string& name) { return camera_.Shoot(w_.world, name); }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    return testsupport::LookCamera::Share(img, centre, half, test);
  }

  rendertest::GlTestContext gl_{kW, kH};
  Match3DWorld w_;
  testsupport::LookCamera camera_;
};

TEST_F(MatchLook, APairGoesIntoTheSlotsAndBurstsOverTheTray) {
  w_.LoadStandalone(4);
  w_.Settle();
  w_.PressStart();
  TouchMove* first = nullptr;
  for (TouchMove* item : Match3DWorld::Objects()) {
    const TouchMove* partner = Match3DWorld::Partner(item);
    if (!first && Match3DWorld::PickPoint(item) && Match3DWorld::PickPoint(partner)) first = item;
  }
  ASSERT_NE(first, nullptr);
  TouchMove* second = Match3DWorld::Partner(first);
  ASSERT_TRUE(w_.DropIntoZone(first));
  w_.world.RunFor(0.8f);

  // The partner held over the tray, not yet let go.
  const Vector2 overTray = Match3DWorld::DropPoint() + Vector2(0.f, 40.f);
  w_.DragTo(*Match3DWorld::PickPoint(second), overTray, 12, 14);
  const rendertest::Image play = Shoot("match3d_play");
  ASSERT_EQ(play.width, kW);
  const Vector2 slotOne = Match3DWorld::ScreenOf(w_.game().TargetOne->position());
  const Vector2 slotTwoPad =
      Match3DWorld::ScreenOf(w_.game().TargetTwo->position() - Vector3(1.2f, 0.6f, 1.2f));
  const Vector3 pad = play.At(slotTwoPad);
  EXPECT_GT(pad.z, pad.x + 0.3f) << "the free pad shows blue";
  // The first slot shows the car lying in it, not its pad.
  EXPECT_GT(Share(play, slotOne, 6, [&](Vector3 c) { return Difference(c, pad) > 0.25f; }), 0.5f);
  // The held car is drawn where the finger is.
  const Vector3 paint(Match3D::MatchObjectTemplates::PaintOf(second->m_objType));
  const Vector2 held = Match3DWorld::ScreenOf(second->transform()->position());
  EXPECT_GT(Share(play, held, 14, [&](Vector3 c) { return Difference(c, paint) < 0.35f; }), 0.1f);
  // The countdown's white glyphs at the top.
  const Vector2 clock = Match3DWorld::CentreOf(w_.panel().m_txtGameTime->gameObject());
  EXPECT_GT(Share(play, clock, 30, rendertest::IsWhite), 0.08f);

  w_.Release(overTray);
  ASSERT_EQ(w_.game().goChoose.size(), 2u);
  w_.world.RunFor(0.86f);
  const rendertest::Image burst = Shoot("match3d_burst");
  const Vector2 meet = Match3DWorld::ScreenOf(
      0.5f * (w_.game().m_pos[1]->position() + w_.game().m_pos[3]->position()));
  auto sparks = [](Vector3 c) { return c.x > 0.85f && c.y > 0.4f && c.z < 0.45f; };
  EXPECT_GT(Share(burst, meet, 40, sparks), 0.05f) << "the burst shows over the tray";
}

// The result popup over the table from the hub, page by page: it draws above the game, and its
// level badge, opaque, hides the game's own labels under it, so nothing shows through its text.
TEST_F(MatchLook, TheResultPopupsPagesCoverTheGameUnderTheirLabels) {
  engine::SaveStore::Save("OwnCarList", std::vector<int>{3});  // a run worth some gold
  ASSERT_TRUE(w_.LoadFromHub(5));
  w_.Settle();
  w_.PressStart();
  auto popupAt = [](const std::string& path) -> engine::GameObject* {
    engine::GameObject* root = engine::GameObject::Find("PanResult");
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  };
  // The badge's own colour shows all round its text: a point beside the label in it.
  auto expectBadgeOpaque = [&](const rendertest::Image& img, const char* page) {
    engine::GameObject* badge = popupAt("LevelBadge");
    ASSERT_NE(badge, nullptr) << page;
    std::array<Vector3, 4> c;
    static_cast<engine::RectTransform*>(badge->transform())->GetWorldCorners(c);
    const Vector3 gold(1.f, 0.784f, 0.239f);
    for (const Vector2 at : {Vector2(c[0].x + 0.1f * (c[2].x - c[0].x), 0.5f * (c[0].y + c[2].y)),
                             Vector2(c[0].x + 0.9f * (c[2].x - c[0].x), 0.5f * (c[0].y + c[2].y))}) {
      EXPECT_LT(Difference(img.At(at), gold), 0.08f) << page << " at " << at.x << ", " << at.y;
    }
  };

  w_.TapUi(w_.panel().m_goReturnMain->gameObject());
  ASSERT_NE(popupAt("ReturnPage"), nullptr);
  expectBadgeOpaque(Shoot("popup_return"), "return");
  w_.TapUi(popupAt("ReturnPage/BtnNo"));
  w_.world.Frames(2);

  // The time runs out: the revive offer, then the loss page.
  w_.panel().m_timeAdd = w_.game().GameTime - 1;
  ASSERT_TRUE(w_.RunUntil([&] { return popupAt("RevivePage") != nullptr; }, 1.2f));
  w_.world.RunFor(1.f);
  expectBadgeOpaque(Shoot("popup_revive"), "revive");
  w_.TapUi(popupAt("RevivePage/BtnNoThanks"));
  ASSERT_NE(popupAt("SettlementPage"), nullptr);
  w_.world.RunFor(0.5f);
  expectBadgeOpaque(Shoot("popup_loss"), "loss");
}

// The win page after a bot's win at the match from the hub.
TEST_F(MatchLook, TheWinPageCoversTheGameUnderItsLabels) {
  engine::SaveStore::Save("OwnCarList", std::vector<int>{3});
  ASSERT_TRUE(w_.LoadFromHub(5));
  w_.Settle();
  w_.PressStart();
  MatchBot bot(w_);
  ASSERT_TRUE(bot.ClearPairs(5));
  w_.world.RunFor(0.5f);
  engine::GameObject* root = engine::GameObject::Find("PanResult");
  ASSERT_NE(root, nullptr);
  engine::Transform* win = root->transform()->Find("WinPage");
  ASSERT_TRUE(win && win->gameObject()->activeInHierarchy());
  const rendertest::Image img = Shoot("popup_win");
  std::array<Vector3, 4> c;
  static_cast<engine::RectTransform*>(root->transform()->Find("LevelBadge"))->GetWorldCorners(c);
  const Vector2 beside(c[0].x + 0.1f * (c[2].x - c[0].x), 0.5f * (c[0].y + c[2].y));
  EXPECT_LT(Difference(img.At(beside), Vector3(1.f, 0.784f, 0.239f)), 0.08f);
}

}  // namespace
}  // namespace match3dtest
