// The race's panel alone (no hub): one countdown per race however often start is pressed or the
// road tapped, a tap on a button not starting it, the return button rebuilding the race and
// cancelling a running countdown, the restart after an end, and the drag hint for new players.

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/common/human_player.h"

namespace ballracetest {
namespace {

// Counts the live StartCountdown objects, which tells a running countdown (1) from none or a
// cancelled one (0) and exposes a doubled one (2).
int Countdowns() { return static_cast<int>(engine::FindObjectsOfType<StartCountdown>().size()); }

// A null object counts as inactive, and so does an object that is switched on under a hidden
// parent.
bool Active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

TEST(BallRacePanel, StartTwiceOrATapDuringTheCountdownPlaysOneCountdown) {
  BallRaceWorld w;
  w.LoadStandalone(1);
  EXPECT_TRUE(Active(w.panel().m_goGameStart->gameObject()));
  EXPECT_FALSE(Active(w.panel().m_TopAnchor));
  w.PressStart();
  EXPECT_FALSE(Active(w.panel().m_goGameStart->gameObject()));
  EXPECT_TRUE(Active(w.panel().m_TopAnchor));
  // The rivals start behind: the bar says so through the countdown.
  EXPECT_EQ(w.panel().m_txtPlayerRank->text(), "1");
  std::vector<std::string> shown;
  // Serves as both sampler and stop condition: RunUntil calls it repeatedly, it stores the label
  // only when the text changes, and it returns true once the race runs.
  const auto record = [&] {
    const std::string text = w.panel().txtTimer->text();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    return BallRaceWorld::State() == GameState::RunGame;
  };
  // Samples once before any time passes, so the opening "3" is in the list.
  record();
  // The wait is expected to fail: after 1 s the countdown is still going, which is the moment for
  // the extra starts below.
  EXPECT_FALSE(w.RunUntil(record, 1.f));
  w.Tap(BallRaceWorld::ThumbRest());
  w.panel().ButtonGameStart();
  EXPECT_EQ(Countdowns(), 1);
  // Together with the first second this allows 4.1 s, just over one countdown. A restart at the
  // tap would need about 5 s and miss the limit.
  ASSERT_TRUE(w.RunUntil(record, 3.1f));
  // Repeats are dropped only when they are adjacent, so a restarted or second countdown would show
  // up as an extra "3" or "2" in the sequence.
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
  EXPECT_FALSE(Active(w.panel().txtTimer->gameObject()));
  EXPECT_TRUE(w.game().m_Wind->activeSelf());
}

TEST(BallRacePanel, ATapOnTheRoadStartsTheCountdownAndATapOnAButtonDoesNot) {
  BallRaceWorld w;
  w.LoadStandalone(1);
  // The return button alone rebuilds the race; its tap starts nothing.
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  // Longer than a full countdown, so a start set off by the button's tap would have reached
  // RunGame by now.
  w.world.RunFor(5.f);
  EXPECT_EQ(BallRaceWorld::State(), GameState::ReadyGame);
  EXPECT_EQ(Countdowns(), 0);
  w.Tap(Vector2(540.f, 1000.f));
  EXPECT_EQ(Countdowns(), 1);
  w.world.RunFor(4.1f);
  EXPECT_EQ(BallRaceWorld::State(), GameState::RunGame);
}

TEST(BallRacePanel, ReturnDuringTheCountdownCancelsItAndTheRebuiltRaceWaitsForItsOwnStart) {
  BallRaceWorld w;
  w.LoadStandalone(4);
  // Kept only to compare addresses. The return button replaces the car, so this pointer must not
  // be followed after the tap.
  const PlayerController* first = &BallRaceWorld::car();
  w.PressStart();
  w.world.RunFor(1.5f);
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  EXPECT_NE(&BallRaceWorld::car(), first) << "a new race";
  // The old countdown is gone: no race starts under the start page.
  w.world.RunFor(6.f);
  EXPECT_EQ(BallRaceWorld::State(), GameState::ReadyGame);
  EXPECT_TRUE(Active(w.panel().m_goGameStart->gameObject()));
  EXPECT_FALSE(Active(w.panel().txtTimer->gameObject()));
  EXPECT_NEAR(BallRaceWorld::CarAt().z, 0.f, 0.01f);
  // Its own start counts down in full.
  w.PressStart();
  // Still waiting at 3.9 s and running at 4.1 s, so the new countdown has its full length. Had it
  // carried over the 1.5 s already spent, the race would have begun after about 2.5 s.
  w.world.RunFor(3.9f);
  EXPECT_EQ(BallRaceWorld::State(), GameState::ReadyGame);
  w.world.RunFor(0.2f);
  EXPECT_EQ(BallRaceWorld::State(), GameState::RunGame);
  // Rebuilding through the return button is neither a win nor a reset, so the stored level stays
  // at 4.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), 4);
}

// Without the hub, a won race rebuilds itself a few seconds later, one level up. Both runs must
// end the same way, whether or not the return button is pressed during that wait.
TEST(BallRacePanel, AloneAWinRestartsOneLevelUpAndAReturnInTheWaitChangesNothing) {
  for (bool returnInTheWait : {false, true}) {
    SCOPED_TRACE(returnInTheWait ? "return pressed in the wait" : "waiting");
    BallRaceWorld w;
    w.LoadStandalone(2);
    BallRaceWorld::ClearRoad();
    ASSERT_TRUE(w.StartRace());
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
    if (returnInTheWait) {
      // Falls after the win is reported, about 1 s past the finish, and before the automatic
      // restart.
      w.world.RunFor(1.5f);
      w.TapUi(w.panel().m_goReturnMain->gameObject());
      EXPECT_EQ(BallRaceWorld::State(), GameState::OverGame) << "the won race is not dropped";
    }
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::ReadyGame; }, 3.5f));
    const PlayerController* rebuilt = &BallRaceWorld::car();
    // Leaves time for a second rebuild, from the tap or a leftover timer, to show as a changed car
    // or a level above 3.
    w.world.RunFor(3.f);
    EXPECT_EQ(&BallRaceWorld::car(), rebuilt) << "no second rebuild";
    const int level = 3;
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), level);
    // For level 3 this gives 6 + 18 + 8 = 32 chunks, the same number the hub gets at position 13.
    EXPECT_EQ(static_cast<int>(BallRaceWorld::Chunks().size()), 2 * level + 18 + 8);
    EXPECT_EQ(w.panel().m_txtGameLevel->text(), "Level " + std::to_string(level));
  }
}

TEST(BallRacePanel, TheDragHintShowsWhileNoFingerIsDownUntilTheFirstWin) {
  BallRaceWorld w;
  w.LoadStandalone(1);
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w.StartRace());
  w.world.Frame();
  EXPECT_TRUE(Active(w.panel().m_TipAnchor));
  // The finger goes down and stays down, unlike a tap, so the hint's hidden state can be read
  // while it is held.
  w.Press(BallRaceWorld::ThumbRest());
  w.world.Frame();
  EXPECT_FALSE(Active(w.panel().m_TipAnchor));
  w.Release(BallRaceWorld::ThumbRest());
  w.world.Frame();
  EXPECT_TRUE(Active(w.panel().m_TipAnchor));
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
  // The win is reported a second after the finish.
  w.world.RunFor(1.1f);
  EXPECT_FALSE(Active(w.panel().m_TipAnchor));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIGameBallRace::kTipsKey, 0), 1);
  // The next race: no hint at its start, nor while racing without a finger down.
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::ReadyGame; }, 3.5f));
  ASSERT_TRUE(w.StartRace());
  w.world.RunFor(1.f);
  EXPECT_FALSE(Active(w.panel().m_TipAnchor));
}

// Levels below 1 race as level 1, so -3 and 0 both lead to level 2 after the win. A tips value of
// -1 acts like 0 and shows the hint, while 2 acts like 1 and hides it.
TEST(BallRacePanel, DamagedStoredLevelsAndTipsRaceAsTheNearestSoundValue) {
  struct Case {
    int level, tips;
    int levelAfterWin;
    bool hint;  // the drag hint shows at the start
  };
  for (const Case& c : {Case{-3, 0, 2, true}, Case{0, -1, 2, true}, Case{7, 2, 8, false},
                        Case{4, 1, 5, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", tips " << c.tips);
    BallRaceWorld w;
    engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, c.tips);
    w.LoadStandalone(c.level);
    BallRaceWorld::ClearRoad();
    ASSERT_TRUE(w.StartRace());
    EXPECT_EQ(Active(w.panel().m_TipAnchor), c.hint);
    // The limit is twice that of the other tests because the road grows with the level: level 7
    // has 2 * 7 + 26 = 40 chunks against 28 at level 1.
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 80.f));
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::ReadyGame; }, 4.f));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::kPlayerLevelKey, 0), c.levelAfterWin);
    // The win just raced has marked the player as a winner, so the hint is now gone even in the
    // cases that began with it.
    w.PressStart();
    EXPECT_FALSE(Active(w.panel().m_TipAnchor)) << "a winner gets no hint";
  }
}

TEST(BallRacePanel, TheDragHintLeavesTheCarInView) {
  BallRaceWorld w;
  w.LoadStandalone(1);
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(Active(w.panel().m_TipAnchor)) << "a new player, no finger down";
  const auto hint = minigametest::HudRects({w.panel().m_TipAnchor.get()});
  // With no rectangles nothing could cover the car, and the checks below would pass without
  // testing the hint.
  ASSERT_FALSE(hint.empty());
  const engine::Camera& camera = *engine::Camera::main();
  const auto* box = BallRaceWorld::car().gameObject()->GetComponent<engine::BoxCollider>();
  const Vector3 car = BallRaceWorld::CarAt();
  const float half = 0.5f * box->size().x, length = 0.5f * box->size().z;
  // Samples 18 points: left, middle and right by rear, middle and front of the collider's
  // footprint, each at two heights. A hint that covers just one corner is then caught too.
  for (float x : {-half, 0.f, half})
    for (float z : {-length, 0.f, length})
      for (float y : {0.2f, 1.f}) {
        EXPECT_TRUE(minigametest::OnScreen(camera, car + Vector3(x, y, z), hint))
            << "the hint covers the car at " << x << ", " << y << ", " << z;
      }
}

}  // namespace
}  // namespace ballracetest
