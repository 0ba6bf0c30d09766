// The HUD's labels on the real hub: gold in short form with its flash, the car count, the
// income per second, the best-level badge, the full-oil countdown and the floating lap income.

#include <gtest/gtest.h>

#include "economy/event_mgr.h"
#include "engine/ui/color.h"
#include "hub_ui/gold_text_action.h"
#include "hub_ui/hud_world.h"

using hudtest::HudWorld;
using hudtest::IsColour;

namespace {

// Paths start at the HUD's own transform. HudWorld::At looks them up there, finds inactive
// elements too, and fails the test when one is missing, so moving an element in the layout means
// changing its path here.
constexpr const char* kGold = "PanShow/PanTop/GoldBar/TxtGold";
constexpr const char* kCarNum = "PanShow/PanTop/CarNumBar/TxtCarNum";
constexpr const char* kGoldSpeed = "PanShow/PanTop/GoldSpeedBar/TxtGoldSpeed";
constexpr const char* kBestLv = "PanShow/PanTop/MiniMaxLv/TxtMiniMaxLv";
constexpr const char* kOilTime = "PanShow/PanTop/OilFullTime/TxtOilFullTime";
constexpr const char* kOilMark = "PanShow/PanTop/ImgOilMark";

}  // namespace

TEST(HudGold, ShowsTheShortFormAndFlashesGreenOrRedThenWhite) {
  struct Case {
    const char* stored;
    bool isAdd;
    const char* shown;
  };
  // The short form cuts digits off and does not round: 999999 shows 999.9K, where rounding to one
  // decimal would give 1000.0K. Below 1000 the amount stays as it is, and a zero decimal is kept,
  // as in 1.0M.
  const Case cases[] = {
      {"999", true, "999"},       {"1234", false, "1.2K"}, {"999999", true, "999.9K"},
      {"1000000", false, "1.0M"}, {"0", false, "0"},
  };
  HudWorld hub;
  hub.Start();
  engine::Text* gold = hub.hud().txtGold;
  ASSERT_NE(gold, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Saving alone leaves the label as it was; the event makes the HUD show the stored amount. The
    // colour follows the event's flag and not the amounts: going from 999 to 1234 with false still
    // flashes red.
    engine::SaveStore::Save("Gold", std::string(c.stored));
    Rovanta::EventMgr::instance->UpdateGoldEvent.Invoke(c.isAdd);
    EXPECT_EQ(gold->text(), c.shown);
    EXPECT_TRUE(IsColour(gold, c.isAdd ? engine::Color::Green() : engine::Color::Red()));
    hub.world.RunFor(0.2f);
    EXPECT_GT(gold->transform()->localScale().x, 1.2f) << "swollen at the turn";
    // 0.45 s after the event the flash has to be over, so that the next case starts from a white
    // label at scale 1.
    hub.world.RunFor(0.25f);
    EXPECT_TRUE(IsColour(gold, engine::Color::White()));
    EXPECT_FLOAT_EQ(gold->transform()->localScale().x, 1.f);
  }
}

TEST(HudGold, TheFirstRunGrantShowsAtStartAndOverlappingFlashesEndWhite) {
  HudWorld hub;
  hub.Start();
  EXPECT_EQ(hub.TextAt(kGold), "3.0K");  // the first-run grant, asked for by the HUD at start
  engine::Text* gold = hub.hud().txtGold;
  // Called directly, without the event, so that two flashes can be set 0.1 s apart on the same
  // label.
  Rovanta::GoldTextAction(gold, false);
  hub.world.RunFor(0.1f);
  Rovanta::GoldTextAction(gold, true);
  EXPECT_TRUE(IsColour(gold, engine::Color::Green()));
  // The first sequence ends first and paints white; the second ends 0.1 s later, white too.
  hub.world.RunFor(0.5f);
  EXPECT_TRUE(IsColour(gold, engine::Color::White()));
  EXPECT_NEAR(gold->transform()->localScale().x, 1.f, 1e-5f);
}

TEST(HudLabels, CarCountAndIncomePerSecond) {
  HudWorld hub;
  hub.Own({0, 1, 3});
  hub.Start();
  EXPECT_EQ(hub.TextAt(kCarNum), "3");
  EXPECT_EQ(hub.TextAt(kGoldSpeed), "0/S") << "the income shows one second after start";
  hub.world.RunFor(1.05f);
  const std::string perSecond = hub.driver().GetCarSecondProfit();
  // Without this check an income of 0 would let the next comparison pass on the unchanged "0/S".
  ASSERT_NE(perSecond, "0");
  EXPECT_EQ(hub.TextAt(kGoldSpeed), Rovanta::GoldStringUtil::NormalizeGold(perSecond) + "/S");
  EXPECT_TRUE(IsColour(hub.hud().txtGoldSpeed, engine::Color::Green()));

  engine::SaveStore::Save("OwnCarList", std::vector<int>{0, 1, 3, 4});
  Rovanta::EventMgr::instance->UpdateCarNumEvent.Invoke();
  EXPECT_EQ(hub.TextAt(kCarNum), "4");
}

TEST(HudLabels, BestLevelBadgeHiddenAtZero) {
  struct Case {
    int stored;
    bool shown;
    const char* text;
  };
  for (const Case& c :
       {Case{0, false, ""}, Case{7, true, "Best Lv7"}, Case{12, true, "Best Lv12"}}) {
    SCOPED_TRACE(c.stored);
    // Each case needs a fresh hub, because the badge is checked as Start leaves it; the level must
    // be stored before that call.
    HudWorld hub;
    engine::SaveStore::Save("MiniGameIndex", c.stored);
    hub.Start();
    EXPECT_EQ(hub.ActiveAt("PanShow/PanTop/MiniMaxLv"), c.shown);
    if (c.shown) {
      EXPECT_EQ(hub.TextAt(kBestLv), c.text);
    }
  }
}

TEST(HudLabels, FullOilCountdownShowsMinutesAndSecondsAndHidesAtZero) {
  struct Case {
    int seconds;
    bool shown;
    const char* text;
  };
  // Minutes wrap at the hour: 3600 s is 60 minutes and reads 00:00, yet the label stays visible,
  // since hiding depends on the seconds left and not on the text. 299 s is 4 * 60 + 59.
  const Case cases[] = {{299, true, "04:59"},
                        {3600, true, "00:00"},
                        {61, true, "01:01"},
                        {0, false, ""},
                        {-5, false, ""}};
  HudWorld hub;
  hub.Start();
  EXPECT_FALSE(hub.ActiveAt("PanShow/PanTop/OilFullTime"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    hub.hud().UpdateOilFullTime(c.seconds);
    EXPECT_EQ(hub.ActiveAt("PanShow/PanTop/OilFullTime"), c.shown);
    EXPECT_EQ(hub.ActiveAt(kOilMark), c.shown);
    if (c.shown) {
      EXPECT_EQ(hub.TextAt(kOilTime), c.text);
    }
  }
  // The driver counts the boost down and passes the whole seconds left every frame.
  hub.driver().CarOilMoreState();
  // One frame into the boost a little under 300 s remain, and the fraction is dropped, giving 299
  // s or 04:59.
  hub.world.Frame();
  EXPECT_EQ(hub.TextAt(kOilTime), "04:59");
  // Half a second less one frame is 0 whole seconds, so the countdown hides while a fraction of
  // the boost is still left.
  hub.driver().oilBuffTime = 0.5f;
  hub.world.Frame();
  EXPECT_FALSE(hub.ActiveAt("PanShow/PanTop/OilFullTime")) << "the last second passes 0";
}

TEST(HudLabels, EveryPaidLapFloatsItsOwnIncomeForOneSecond) {
  HudWorld hub;
  hub.Start();
  engine::Transform* layer = hub.At("OilLayer")->transform();
  // Lists the visible floating texts in child order, oldest first; the activeSelf test keeps the
  // hidden template out.
  auto floating = [&] {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : layer->children()) {
      if (t->gameObject()->name() == "TxtRoundProfit" && t->gameObject()->activeSelf()) {
        out.push_back(t->gameObject());
      }
    }
    return out;
  };
  // Counted before any lap is paid, so the comparison at the end shows that the texts were
  // destroyed and not merely hidden.
  const size_t objectsBefore = hub.world.engine().objectCount();
  auto* templ = dynamic_cast<engine::RectTransform*>(hub.hud().txtRoundProfit->transform());
  const engine::Vector2 start = templ->anchoredPosition();

  Rovanta::EventMgr::instance->UpdateProfitShowEvent.Invoke("40");
  hub.world.RunFor(0.5f);
  Rovanta::EventMgr::instance->UpdateProfitShowEvent.Invoke("1.2K");
  ASSERT_EQ(floating().size(), 2u) << "two laps within a second overlap";
  engine::GameObject* first = floating()[0];
  EXPECT_EQ(first->GetComponent<engine::Text>()->text(), "40");
  auto* rect = dynamic_cast<engine::RectTransform*>(first->transform());
  EXPECT_NEAR(rect->localScale().x, 1.f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition().y, start.y + 55.f, 0.5f) << "55 units on a 1920 canvas";
  EXPECT_NEAR(rect->anchoredPosition().x, start.x, 1e-3f);
  EXPECT_FALSE(templ->gameObject()->activeSelf()) << "the template itself stays hidden";

  // The first text is now 1.1 s old and gone, the second only 0.6 s; another 0.5 s takes the
  // second past its own second.
  hub.world.RunFor(0.6f);
  ASSERT_EQ(floating().size(), 1u) << "the first text lived 1.0 s";
  EXPECT_EQ(floating()[0]->GetComponent<engine::Text>()->text(), "1.2K");
  hub.world.RunFor(0.5f);
  EXPECT_TRUE(floating().empty());
  EXPECT_EQ(hub.world.engine().objectCount(), objectsBefore);
}
