// The match panel on the scene alone: the start page, the countdown and its texts, the loss when
// it runs out, the hint for new players, the return button, and what a new table after an end
// starts with.

#include <gtest/gtest.h>

#include "minigames/match3d/match3d_world.h"
#include "support/shown.h"

namespace match3dtest {
namespace {

// Runs frames until the countdown text changes; the new text, or "" after `maxSeconds`.
std::string NextTick(Match3DWorld& w, float maxSeconds = 1.5f) {
  const std::string before = Match3DWorld::TimeText();
  if (!w.RunUntil([&] { return Match3DWorld::TimeText() != before; }, maxSeconds)) return "";
  return Match3DWorld::TimeText();
}

using testsupport::Active;

TEST(MatchPanel, TimeTextsAreMinutesAndSecondsWithLeadingZeros) {
  const std::pair<int, const char*> cases[] = {{119, "01:59"}, {389, "06:29"}, {61, "01:01"},
                                               {9, "00:09"},   {0, "00:00"},   {599, "09:59"},
                                               {600, "10:00"}, {725, "12:05"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(UIMatch3D::FormatTime(seconds), text) << seconds;
}

TEST(MatchPanel, TheStartPageShowsTheStartButtonOnly) {
  Match3DWorld w;
  w.LoadStandalone(1);
  UIMatch3D& panel = Match3DWorld::panel();
  EXPECT_TRUE(Active(panel.gameObject()));
  EXPECT_TRUE(Active(panel.m_goGameAnchor));
  EXPECT_TRUE(Active(panel.m_goGameStart->gameObject()));
  EXPECT_TRUE(Active(panel.m_goReturnMain->gameObject()));
  EXPECT_FALSE(Active(panel.m_TopAnchor));
  EXPECT_FALSE(Active(panel.m_TipAnchor));
  // Alone there is no run position: the label keeps the scene's own caption.
  EXPECT_EQ(panel.m_txtGameLevel->text(), "Match 3D");
}

TEST(MatchPanel, ACountdownOfLevelOneReadsFrom0159To0000AndLosesAt0000) {
  Match3DWorld w;
  w.LoadStandalone(1);
  w.PressStart();
  UIMatch3D& panel = Match3DWorld::panel();
  EXPECT_TRUE(Active(panel.m_TopAnchor));
  EXPECT_FALSE(Active(panel.m_goGameStart->gameObject()));
  // The first tick comes with the start.
  EXPECT_EQ(Match3DWorld::TimeText(), "01:59");
  const double start = engine::Time::time();
  for (int left = 118; left >= 1; --left) {
    const std::string text = NextTick(w);
    ASSERT_EQ(text, UIMatch3D::FormatTime(left));
    ASSERT_EQ(w.game().m_gameState, GameState::RunGame) << text;
    // A tick each second of game time.
    ASSERT_NEAR(engine::Time::time() - start, 119 - left, 0.02) << text;
  }
  EXPECT_EQ(NextTick(w), "00:00");
  EXPECT_NEAR(engine::Time::time() - start, 119.0, 0.02);
  // Lost in the frame of the 00:00 tick: alone, the same level is laid out afresh at once.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 1);
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
  EXPECT_EQ(Match3DWorld::Objects().size(), 10u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIMatch3D::kTipsKey, 0), 0) << "a loss keeps the hint";
  // The panel of the new game is there, on its start page, and its countdown starts from the
  // full time again.
  EXPECT_TRUE(Active(panel.gameObject()));
  EXPECT_TRUE(Active(panel.m_goGameStart->gameObject()));
  EXPECT_FALSE(Active(panel.m_TopAnchor));
  EXPECT_EQ(NextTick(w, 3.f), "") << "the old countdown is over";
  w.PressStart();
  EXPECT_EQ(Match3DWorld::TimeText(), "01:59");
  EXPECT_EQ(NextTick(w), "01:58");
}

TEST(MatchPanel, LevelFourCountsFrom0629OverFortyObjects) {
  Match3DWorld w;
  w.LoadStandalone(4);
  const std::vector<TouchMove*> objects = Match3DWorld::Objects();
  ASSERT_EQ(objects.size(), 40u);
  EXPECT_EQ(objects.front()->name(), "Model_000");
  EXPECT_EQ(objects.back()->name(), "Model_039");
  w.PressStart();
  EXPECT_EQ(Match3DWorld::TimeText(), "06:29");
}

TEST(MatchPanel, ACountdownOfTenMinutesOrMoreShowsUnpaddedMinutes) {
  Match3DWorld w;
  w.LoadStandalone(1);
  w.game().GameTime = 601;
  w.PressStart();
  EXPECT_EQ(Match3DWorld::TimeText(), "10:00");
  EXPECT_EQ(NextTick(w), "09:59");
}

TEST(MatchPanel, TheHintShowsThreeSecondsAtEachStartUntilTheFirstWin) {
  struct Case {
    int storedTips;
    bool shown;
  };
  for (const Case c : {Case{0, true}, Case{-2, true}, Case{1, false}}) {
    SCOPED_TRACE(testing::Message() << "GameMatch3DTips " << c.storedTips);
    Match3DWorld w;
    engine::PlayerPrefs::SetInt(UIMatch3D::kTipsKey, c.storedTips);
    w.LoadStandalone(1);
    w.PressStart();
    const engine::GameObject* tip = Match3DWorld::panel().m_TipAnchor;
    EXPECT_EQ(Active(tip), c.shown);
    w.world.RunFor(2.9f);
    EXPECT_EQ(Active(tip), c.shown);
    w.world.RunFor(0.2f);
    EXPECT_FALSE(Active(tip));
  }
}

TEST(MatchPanel, APressThatBeginsOnThePanelDoesNotStartTheGame) {
  Match3DWorld w;
  w.LoadStandalone(1);
  const Vector2 onStart = Match3DWorld::CentreOf(Match3DWorld::panel().m_goGameStart->gameObject());
  const Vector2 onTable = Match3DWorld::ScreenOf(Vector3(5.f, 0.f, 9.f));
  // Pressed on the start button, slid off onto the table and let go there: no click, no tap.
  w.Press(onStart);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  w.MoveTo(onTable);
  w.Release(onTable);
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
  // The next press on the table starts it.
  w.Tap(onTable);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
  EXPECT_EQ(w.game().m_gameState, GameState::RunGame);
  EXPECT_EQ(Match3DWorld::TimeText(), "01:59");
}

TEST(MatchPanel, AloneTheReturnButtonLeavesForTheHub) {
  Match3DWorld w;
  w.LoadStandalone(1);
  w.PressStart();
  w.TapUi(Match3DWorld::panel().m_goReturnMain->gameObject());
  ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::ActiveScene() == 0; }, 1.f));
  EXPECT_FALSE(GameManager::m_Instance);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST(MatchPanel, ANewTableAfterAnEndStartsWithEmptySlotsAndNoPairOnItsWay) {
  Match3DWorld w;
  w.LoadStandalone(1);
  w.Settle();
  w.PressStart();
  // A pair lands, and the time runs out before it has gone: the end report comes at once.
  TouchMove* first = nullptr;
  for (TouchMove* item : Match3DWorld::Objects()) {
    const TouchMove* partner = Match3DWorld::Partner(item);
    if (Match3DWorld::PickPoint(item) && Match3DWorld::PickPoint(partner)) first = item;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  ASSERT_TRUE(w.DropIntoZone(Match3DWorld::Partner(first)));
  ASSERT_EQ(w.game().goChoose.size(), 2u);
  Match3DWorld::panel().OnGameEnd(false);

  // The new table's first object must go to the first slot, and nothing of the old pair may
  // count or fly on it.
  ASSERT_EQ(w.game().m_gameState, GameState::ReadyGame);
  EXPECT_EQ(w.game().m_goFirst, ObjType::Null);
  EXPECT_EQ(w.game().m_goSecond, ObjType::Null);
  bool flew = false;
  for (int i = 0; i < 90; ++i) {
    w.world.Frame();
    flew = flew || w.game().isMove;
  }
  EXPECT_FALSE(flew);
  EXPECT_EQ(w.game().m_successCount, 0);
  EXPECT_EQ(Match3DWorld::Objects().size(), 10u);
}

}  // namespace
}  // namespace match3dtest
