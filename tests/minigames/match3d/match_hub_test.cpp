// The match game reached from the hub: the level and label of the rotation position, the return
// page freezing and resuming the game, the result popup at the end and the way on through the
// loading scene, and a bot that wins levels 1 to 4 with a player's input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "economy/config_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/resources/assets.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "minigames/common/level_load_failure.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/match3d/match_bot.h"
#include "support/altered_assets.h"
#include "support/result_popup.h"
#include "support/shown.h"

namespace match3dtest {
namespace {

using testsupport::Active;

using testsupport::Popup;
using testsupport::PopupCount;

TEST(MatchFromHub, TheRotationPositionSetsTheLevelAndTheLabel) {
  struct Case {
    int position;
    int level;
    size_t objects;
    const char* firstTick;
  };
  const Case cases[] = {
      {5, 1, 10, "01:59"}, {10, 2, 20, "03:29"}, {20, 4, 40, "06:29"}, {25, 5, 40, "06:29"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    Match3DWorld w;
    engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, 3);
    ASSERT_TRUE(w.LoadFromHub(c.position));
    // The hub's level replaces the one the scene keeps for itself.
    EXPECT_EQ(GameManager::PlayerLevel(), c.level);
    EXPECT_EQ(Match3DWorld::Objects().size(), c.objects);
    EXPECT_EQ(Match3DWorld::panel().m_txtGameLevel->text(), "Level " + std::to_string(c.position));
    w.PressStart();
    EXPECT_EQ(Match3DWorld::TimeText(), c.firstTick);
  }
}

TEST(MatchFromHub, TheReturnPageFreezesTheGameAndStayingResumesIt) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.PressStart();
  w.world.RunFor(2.5f);
  EXPECT_EQ(Match3DWorld::TimeText(), "01:57");

  w.TapUi(Match3DWorld::panel().m_goReturnMain->gameObject());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  ASSERT_NE(Popup("ReturnPage"), nullptr);
  w.world.RunFor(5.f);
  EXPECT_EQ(Match3DWorld::TimeText(), "01:57") << "the countdown stands still";
  EXPECT_EQ(w.game().m_gameState, GameState::RunGame);

  w.TapUi(Popup("ReturnPage/BtnNo"));
  w.world.Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(w.driver().IsPopUpReturnPage);
  EXPECT_EQ(Popup("ReturnPage"), nullptr);
  // On from where it stood: the next tick is half a second away.
  w.world.RunFor(0.6f);
  EXPECT_EQ(Match3DWorld::TimeText(), "01:56");
}

TEST(MatchFromHub, AWinOpensTheResultPopupAndContinueGoesOnThroughTheLoadingScene) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.Settle();
  w.PressStart();
  MatchBot bot(w);
  ASSERT_TRUE(bot.ClearPairs(5));
  // At once with the fifth pair: over, the panel's game page hidden, the popup on its win page.
  EXPECT_EQ(w.game().m_gameState, GameState::OverGame);
  EXPECT_FALSE(Active(Match3DWorld::panel().m_goGameAnchor));
  ASSERT_NE(Popup("WinPage"), nullptr);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIMatch3D::kTipsKey, 0), 1);

  w.TapUi(Popup("WinPage/BtnContinue"));
  EXPECT_EQ(w.driver().MiniGameIndex, 6);
  ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::ActiveScene() == 6; }, 1.f))
      << "the loading scene first";
  // Position 6 is the drift race, the first mini-game of the next turn.
  ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::ActiveScene() == 1; }, 10.f));
  EXPECT_FALSE(GameManager::m_Instance);
}

TEST(MatchFromHub, ALaterEndReportOfTheSameGameOpensNoSecondPopup) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.Settle();
  w.PressStart();
  MatchBot bot(w);
  ASSERT_TRUE(bot.ClearPairs(5));
  ASSERT_EQ(PopupCount(), 1);
  // The countdown of a won game runs on to 00:00; its report finds the game over.
  engine::Time::SetTimeScale(0.5f);
  ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::TimeText() == "00:00"; }, 240.f));
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("WinPage"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(Active(Match3DWorld::panel().gameObject()));
}

TEST(MatchFromHub, TheTimeRunningOutOpensTheLossPage) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.PressStart();
  ASSERT_TRUE(w.RunUntil([] { return GameManager::m_Instance->m_gameState == GameState::OverGame; },
                         121.f));
  EXPECT_EQ(Match3DWorld::TimeText(), "00:00");
  EXPECT_EQ(PopupCount(), 1);
  // No revive used in this run yet: the popup offers one first.
  EXPECT_NE(Popup("RevivePage"), nullptr);
  EXPECT_FALSE(Active(Match3DWorld::panel().gameObject()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 1)
      << "the hub's level stays";
}

TEST(MatchFromHub, ALastPairMatchedBeforeTheTimeRanOutWinsOnce) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.Settle();
  w.PressStart();
  MatchBot bot(w);
  ASSERT_TRUE(bot.ClearPairs(4));
  std::vector<TouchMove*> last = Match3DWorld::Objects();
  ASSERT_EQ(last.size(), 2u);
  ASSERT_TRUE(w.DropIntoZone(last[0]));
  // Right after a tick, one tick of time is left: the next shows 00:00.
  const std::string shown = Match3DWorld::TimeText();
  ASSERT_TRUE(w.RunUntil([&] { return Match3DWorld::TimeText() != shown; }, 1.1f));
  Match3DWorld::panel().m_timeAdd = w.game().GameTime - 1;
  // The partner lands well within that second; the pair leaves 1 s after the landing.
  ASSERT_TRUE(w.DropIntoZone(last[1]));
  ASSERT_EQ(w.game().goChoose.size(), 2u);
  ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::TimeText() == "00:00"; }, 1.f));
  EXPECT_EQ(PopupCount(), 0) << "the time ran out with the last pair on its way";
  EXPECT_EQ(w.game().m_gameState, GameState::RunGame);

  w.world.RunFor(1.5f);
  EXPECT_EQ(w.game().m_successCount, 5);
  EXPECT_EQ(w.game().m_gameState, GameState::OverGame);
  EXPECT_NE(Popup("WinPage"), nullptr);
  EXPECT_EQ(Popup("RevivePage"), nullptr);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIMatch3D::kTipsKey, 0), 1);
}

TEST(MatchFromHub, AWinReportedAfterALossChangesNothingAndKeepsTheHint) {
  Match3DWorld w;
  ASSERT_TRUE(w.LoadFromHub(5));
  w.PressStart();
  Match3DWorld::panel().m_timeAdd = w.game().GameTime - 1;
  ASSERT_TRUE(w.RunUntil([] { return PopupCount() == 1; }, 1.1f));
  ASSERT_NE(Popup("RevivePage"), nullptr);
  // A pair removal that reports a win after the loss was shown.
  Match3DWorld::panel().OnGameEnd(true);
  w.world.Frames(2);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("RevivePage"), nullptr);
  EXPECT_EQ(Popup("WinPage"), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIMatch3D::kTipsKey, 0), 0) << "no win was shown";
}

// The hub's fold-out button of the match, pressed as a player does: through the fold button,
// then the mini-game's button, into the match scene. False if the match did not come up.
bool EnterByFoldOut(Match3DWorld& w) {
  engine::GameObject* fold = engine::GameObject::Find("BtnFold");
  if (!fold) return false;
  w.TapUi(fold);
  w.world.RunFor(0.6f);
  engine::GameObject* button = engine::GameObject::Find("BtnMiniGame5");
  if (!button) return false;
  w.TapUi(button);
  if (!w.RunUntil([] { return Match3DWorld::ActiveScene() == 5 && GameManager::m_Instance; },
                  20.f)) {
    return false;
  }
  w.world.Frame();  // the panel finds its parts in its first frame
  return true;
}

std::string Gold() { return engine::SaveStore::Load<std::string>("Gold", "0"); }

TEST(MatchFromHub, AFoldOutRunPaysOnlyForTheWinsMadeInIt) {
  Match3DWorld w;
  engine::SaveStore::Save("OwnCarList", std::vector<int>{3});
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", std::string("3000"));
  engine::PlayerPrefs::SetInt("GuideFinish", 3);
  engine::SceneManager::LoadSceneImmediate(0);
  w.world.RunFor(1.f);
  ASSERT_NE(w.driver().GetCarSecondProfit(), "0");

  // Return, Leave, back at the hub, three times over: no win, no gold.
  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE(testing::Message() << "loop " << loop);
    ASSERT_TRUE(EnterByFoldOut(w));
    const std::string before = Gold();
    EXPECT_EQ(w.driver().MiniGameIndex, 5);
    w.TapUi(w.panel().m_goReturnMain->gameObject());
    ASSERT_NE(Popup("ReturnPage/BtnYes"), nullptr);
    w.TapUi(Popup("ReturnPage/BtnYes"));
    EXPECT_EQ(Popup("SettlementPage"), nullptr) << "no cash-out page for a run without a win";
    ASSERT_TRUE(w.RunUntil([] { return Match3DWorld::ActiveScene() == 0; }, 20.f));
    EXPECT_EQ(Gold(), before);
    w.world.RunFor(0.5f);
  }

  // A win in it pays as the first win of a run: the income of position 1, not of 5.
  ASSERT_TRUE(EnterByFoldOut(w));
  w.Settle();
  w.PressStart();
  MatchBot bot(w);
  ASSERT_TRUE(bot.ClearPairs(5));
  ASSERT_NE(Popup("WinPage/BtnReceive"), nullptr);
  const std::string before = Gold();
  const std::string income = Rovanta::GoldStringUtil::NumberStringMulti(
      w.driver().GetCarSecondProfit(), Rovanta::ConfigMgr::instance->GetLevelProfitBylv(1));
  w.TapUi(Popup("WinPage/BtnReceive"));
  EXPECT_EQ(Gold(), Rovanta::GoldStringUtil::NumberStringPlus(before, income));
}

TEST(MatchFromHub, ABotWinsLevelsOneToFourWithThePlayersInput) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Match3DWorld w;
    ASSERT_TRUE(w.LoadFromHub(5 * level));
    w.Settle();
    w.PressStart();
    const double start = engine::Time::time();
    const int pairs = w.game().TypeCount;
    MatchBot bot(w);
    ASSERT_TRUE(bot.ClearPairs(pairs)) << "stuck after " << w.game().m_successCount << " pairs";
    const double took = engine::Time::time() - start;
    EXPECT_EQ(w.game().m_gameState, GameState::OverGame);
    EXPECT_EQ(w.game().m_successCount, pairs);
    EXPECT_LT(took, w.game().GameTime);
    engine::Log("bot: level {} won in {:.1f} s of {} s, {} objects put aside", level, took,
                w.game().GameTime, bot.putAside());
  }
}

TEST(MatchFromHub, ADamagedOrMissingLevelFileShowsWhyAndBringsTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    const char* contents;  // nullptr: the file is gone
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "levels/match3d.json: missing"},
      {"not JSON", R"({"levels": [)", "levels/match3d.json: match3d.json line 1"},
      {"a field of the wrong kind", R"({"levels": [{"kinds": 5, "seconds": "two minutes"}]})",
       "levels/match3d.json: levels[0].seconds: expected a whole number from 1 to 3600"},
      {"more kinds than the table has", R"({"levels": [{"kinds": 99, "seconds": 120}]})",
       "levels/match3d.json: levels[0].kinds: expected a whole number from 1 to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Match3DWorld w;
    const testsupport::AlteredAssets assets(
        w.world.dataDir(), "levels/match3d.json",
        c.contents ? std::optional<std::string>(c.contents) : std::nullopt);

    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    const nlohmann::json before = engine::Stores::DumpJson()["save"];
    w.driver().MiniGameIndex = 5;
    w.driver().LoadLoadingScene();
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || Match3DWorld::ActiveScene() == Match3D::Match3DScene::kBuildIndex;
          return visited && Match3DWorld::ActiveScene() == 0;
        },
        30.f);
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_EQ(w.driver().MiniGameIndex, 0);
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before);
  }
}

}  // namespace
}  // namespace match3dtest
