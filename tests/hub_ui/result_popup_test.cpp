// The result popup of the mini-games on the real hub, loading scene and driver: its pages, the
// revive countdown, one revive per run, what each way out pays and where it leads, and the two
// mends (a second Continue, a mini-game running on under the cash-out page).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/gold_string_util.h"
#include "engine/audio/audio_system.h"
#include "engine/core/prefab.h"
#include "engine/store/save_store.h"
#include "engine/time/time.h"
#include "hub_ui/result_world.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

using popuptest::ContractGame;
using popuptest::RunWorld;
using Rovanta::GoldStringUtil;
using Rovanta::PopUpType;
using Rovanta::ProjectMgr;
using Rovanta::UIResultCtrl;

namespace {

// ShownPages reports in this order, and ExpectPlayerFriendly shows the pages one by one in the
// same order.
const std::vector<std::string> kPages = {"ReturnPage", "WinPage", "RevivePage", "SettlementPage"};

// Collects the pages that are active in the hierarchy. Comparing the whole list with a single name
// also proves that the other pages are hidden. With no popup, or with more than one,
// RunWorld::popup() is null and the list is empty.
std::vector<std::string> ShownPages(RunWorld& run) {
  std::vector<std::string> shown;
  for (const std::string& page : kPages) {
    if (run.PageShown(page)) shown.push_back(page);
  }
  return shown;
}

// Reads the balance straight from the save store as a string of digits; a store with no balance
// yet counts as "0".
std::string Gold() { return engine::SaveStore::Load<std::string>("Gold", "0"); }

}  // namespace

TEST(ResultPopup, OpensOnThePageOfItsType) {
  // The run's income is 2257122 gold a second times the level-profit factor of the position paid
  // for (60 at 1, 150 at 2, 750 at 7): a win pays its own position, a loss the one before it.
  struct Case {
    PopUpType type;
    bool reviveUsed;
    int position;
    std::string page;
    std::string gold;   // the run's income in digits; "" for a page without one
    std::string shown;  // as its labels show it
  };
  const Case cases[] = {
      {PopUpType::Return, false, 1, "ReturnPage", "", ""},
      {PopUpType::Return, true, 4, "ReturnPage", "", ""},
      {PopUpType::Win, false, 1, "WinPage", "135427320", "135.4M"},
      {PopUpType::Win, true, 7, "WinPage", "1692841500", "1.6B"},
      {PopUpType::Fail, false, 1, "RevivePage", "", ""},
      {PopUpType::Fail, false, 6, "RevivePage", "", ""},
      // A revive already used: the loss page at once, 1 gold in the first mini-game.
      {PopUpType::Fail, true, 1, "SettlementPage", "1", "1"},
      {PopUpType::Fail, true, 3, "SettlementPage", "338568300", "338.5M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " at position " +
                 std::to_string(c.position));
    RunWorld run;
    run.StartAt(c.position);
    ASSERT_EQ(run.driver().GetCarSecondProfit(), "2257122");
    ProjectMgr::IsRevive = c.reviveUsed;
    run.driver().IsPopUpReturnPage = true;
    run.driver().ShowResultUI(c.type);
    ASSERT_NE(run.popup(), nullptr);
    EXPECT_FALSE(run.driver().IsPopUpReturnPage) << "a new popup clears the stay flag";
    EXPECT_EQ(ShownPages(run), std::vector<std::string>{c.page});
    EXPECT_EQ(popuptest::TextOf(run.popup(), "LevelBadge/TxtLevel"), "Level " + std::to_string(c.position));
    if (!c.gold.empty()) {
      EXPECT_EQ(run.popup()->GetComponent<UIResultCtrl>()->resultGold, c.gold);
      EXPECT_EQ(popuptest::TextOf(run.popup(), c.page + "/TxtGold"), c.shown);
    }
    if (c.page == "SettlementPage") {
      EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtTitle"),
                "The challenge is over!");
      EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtTips"), "Final income");
    }
    if (c.page == "RevivePage") {
      EXPECT_EQ(popuptest::TextOf(run.popup(), "RevivePage/TxtTimer"), "5");
    }
  }
}

TEST(ResultPopup, AWinFanfaresALossStingsAndTheReturnPageIsQuiet) {
  struct Case {
    PopUpType type;
    std::vector<std::string> heard;
  };
  const Case cases[] = {{PopUpType::Win, {"Sounds/ScreenWin"}},
                        {PopUpType::Fail, {"Sounds/ScreenFail"}},
                        {PopUpType::Return, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    RunWorld run;
    run.StartAt(2);
    Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kPickupMusic);  // the mini-game's own
    run.hub.world.Frame();
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    // Cleared after the manager's first frame, so that whatever the scene's music recorded is not
    // compared with the popup's sounds.
    audio.ClearHistory();
    run.driver().ShowResultUI(c.type);
    std::vector<std::string> heard;
    // Read without running a frame, so the clip has to be recorded during ShowResultUI itself.
    for (const auto& r : audio.history()) heard.push_back(r.clip);
    EXPECT_EQ(heard, c.heard);
  }
}

TEST(ResultPopup, ReviveCountdownShowsFiveToZeroThenTheLossPage) {
  RunWorld run;
  run.StartAt(2);
  ContractGame::outcome = PopUpType::Fail;
  run.game()->End(PopUpType::Fail);
  const double opened = engine::Time::time();
  // Each text the countdown shows, with the game time it appeared at.
  std::vector<std::pair<std::string, double>> shown;
  double lossPageAt = -1;
  for (int frame = 0; frame < 8 * 60 && lossPageAt < 0; ++frame) {
    const std::string text = popuptest::TextOf(run.popup(), "RevivePage/TxtTimer");
    if (run.PageShown("RevivePage") && (shown.empty() || shown.back().first != text)) {
      shown.emplace_back(text, engine::Time::time() - opened);
    }
    if (run.PageShown("SettlementPage")) lossPageAt = engine::Time::time() - opened;
    run.hub.world.Frame();
  }
  ASSERT_EQ(shown.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shown[static_cast<size_t>(i)].first, std::to_string(5 - i));
    EXPECT_NEAR(shown[static_cast<size_t>(i)].second, i, 1.5 / 60) << "text " << 5 - i;
  }
  EXPECT_NEAR(lossPageAt, 6, 1.5 / 60);
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"SettlementPage"});
  EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtTitle"), "The challenge is over!");
  EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtTips"), "Final income");
  EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtGold"),
            GoldStringUtil::NormalizeGold(run.Income(1)));
  EXPECT_FALSE(ProjectMgr::IsRevive) << "letting the offer run out uses no revive";
}

TEST(ResultPopup, OneRevivePerRun) {
  RunWorld run;
  run.StartAt(3);
  ContractGame::playSeconds = 2;
  run.hub.world.RunFor(2.1f);
  ASSERT_TRUE(run.PageShown("RevivePage"));
  run.hub.world.RunFor(2.f);
  const std::string before = Gold();

  // The revive video is granted at once: the same mini-game starts again at the same position.
  ASSERT_TRUE(run.Tap("RevivePage/BtnRevive"));
  EXPECT_TRUE(ProjectMgr::IsRevive);
  run.hub.world.Frame();
  EXPECT_EQ(run.scene(), 3);
  EXPECT_EQ(ContractGame::started, 2) << "the game was built anew";
  EXPECT_EQ(run.driver().MiniGameIndex, 3);
  EXPECT_TRUE(run.popups().empty()) << "the popup went with the old scene";
  EXPECT_EQ(Gold(), before);

  // The second loss of the run goes straight to the loss page with the run's income.
  run.hub.world.RunFor(2.1f);
  ASSERT_NE(run.popup(), nullptr);
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"SettlementPage"});
  // A loss pays for the games the run won: two of them.
  EXPECT_EQ(run.popup()->GetComponent<UIResultCtrl>()->resultGold, run.Income(2));
  ASSERT_TRUE(run.Tap("SettlementPage/BtnReceive"));
  EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, run.Income(2)));
}

TEST(ResultPopup, AReviveAskedForCountsEvenWhenTheVideoBringsNothing) {
  RunWorld run;
  run.StartAt(2);
  run.sdk().isPCNoAD = false;  // no ad network answers
  run.game()->End(PopUpType::Fail);
  ASSERT_TRUE(run.Tap("RevivePage/BtnRevive"));
  // Set by the tap itself and not by the video's answer, so asking uses up the run's one revive.
  EXPECT_TRUE(ProjectMgr::IsRevive);
  // The offer stays, without a countdown, until the player declines it.
  run.hub.world.RunFor(8.f);
  // Eight seconds is longer than the whole 6 s countdown, so a timer that was still running would
  // have brought the loss page by now.
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"RevivePage"});
  EXPECT_EQ(popuptest::TextOf(run.popup(), "RevivePage/TxtTimer"), "5");
  ASSERT_TRUE(run.Tap("RevivePage/BtnNoThanks"));
  // Declining leads to the loss page within the tap, without waiting for any countdown.
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"SettlementPage"});
  // A video that answers after all, once declined, reloads nothing.
  run.sdk().HandleShowResult("0");
  run.hub.world.Frame();
  // Still the single build from StartAt; a late answer that reached the revive would have made it
  // 2.
  EXPECT_EQ(ContractGame::started, 1);
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"SettlementPage"});
}

TEST(ResultPopup, CashOutPaysTheRunAndGoesBackToTheHub) {
  // 2257122 gold a second times the factor of the position paid for: 60 at 1, 360 at 4. A loss
  // at 5 pays for the four games won, as taking after the fourth win does.
  struct Case {
    PopUpType type;
    int position;
    bool doubled;
    std::string paid;
  };
  const Case cases[] = {
      {PopUpType::Win, 1, false, "135427320"}, {PopUpType::Win, 4, true, "1625127840"},
      {PopUpType::Fail, 1, false, "1"},       {PopUpType::Fail, 1, true, "2"},
      {PopUpType::Fail, 5, false, "812563920"}, {PopUpType::Fail, 5, true, "1625127840"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " at position " +
                 std::to_string(c.position) + (c.doubled ? " doubled" : ""));
    RunWorld run;
    run.StartAt(c.position);
    ProjectMgr::IsRevive = true;
    run.game()->End(c.type);
    const std::string page = c.type == PopUpType::Win ? "WinPage" : "SettlementPage";
    const std::string& expected = c.paid;
    const std::string before = Gold();
    const engine::Ref<engine::GameObject> shown = run.popup();
    ASSERT_TRUE(run.Tap(page + (c.doubled ? "/BtnAdDouble" : "/BtnReceive")));
    EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, expected));
    EXPECT_EQ(run.driver().MiniGameIndex, 0);
    EXPECT_TRUE(!shown || !shown->activeSelf()) << "hidden, or gone with its scene";
    EXPECT_FALSE(run.sdk().onGetReward.IsSet());
    ASSERT_TRUE(run.RunUntilScene(6)) << "through the loading scene";
    ASSERT_TRUE(run.RunUntilScene(0)) << "which brings the hub back";
    EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, expected)) << "paid once";
  }
}

TEST(ResultPopup, VideoWithoutRewardPaysNothingAndLeavesThePage) {
  RunWorld run;
  run.StartAt(2);
  run.sdk().isPCNoAD = false;
  run.game()->End(PopUpType::Win);
  const std::string before = Gold();
  ASSERT_TRUE(run.Tap("WinPage/BtnAdDouble"));
  // Gives a late payout or scene change a second to show itself before the checks.
  run.hub.world.RunFor(1.f);
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"WinPage"});
  // The run is still at its position, so the player can still choose Continue or the plain
  // cash-out.
  EXPECT_EQ(run.driver().MiniGameIndex, 2);
  EXPECT_EQ(run.scene(), 2);
}

TEST(ResultPopup, ContinueMovesTheRotationOnceHoweverOftenItIsTapped) {
  // A double tap, and Continue followed at once by the cash-out beside it, both land before the
  // loading scene replaces the page.
  const std::vector<std::vector<std::string>> taps = {
      {"WinPage/BtnContinue", "WinPage/BtnContinue"},
      {"WinPage/BtnContinue", "WinPage/BtnReceive"},
      {"WinPage/BtnContinue", "WinPage/BtnAdDouble"},
  };
  for (const auto& buttons : taps) {
    SCOPED_TRACE(buttons[0] + " then " + buttons[1]);
    RunWorld run;
    run.StartAt(2);
    run.game()->End(PopUpType::Win);
    const std::string before = Gold();
    // Both buttons are looked up before any input is pushed, while the popup surely exists. Two
    // calls of Tap would not do here, since each runs two frames and the page could be gone before
    // the second.
    popuptest::TapsInOneFrame(run.hub.world, {run.page(buttons[0]), run.page(buttons[1])});
    // One step from 2 to 3; a second Continue that counted would give 4.
    EXPECT_EQ(run.driver().MiniGameIndex, 3);
    // The store holds 2, the position just won, while the driver already stands at 3.
    EXPECT_EQ(engine::SaveStore::Load("MiniGameIndex", 0), 2);
    ASSERT_TRUE(run.RunUntilScene(3)) << "the next mini-game of the rotation";
    EXPECT_EQ(run.driver().MiniGameIndex, 3);
    // The cash-out taps that followed Continue paid nothing, even after the next mini-game has
    // loaded.
    EXPECT_EQ(Gold(), before);
  }
}

TEST(ResultPopup, StayingOnTheReturnPageResumesTheMiniGameAtTheSpeedItRan) {
  // The drift race runs at twice normal speed; staying must not slow it to 1.
  for (float running : {1.f, 2.f}) {
    RunWorld run;
    run.StartAt(3);
    // Set before the return button is pressed, since this is the value the freeze has to remember
    // and bring back.
    engine::Time::SetTimeScale(running);
    run.game()->PressReturn();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(ShownPages(run), std::vector<std::string>{"ReturnPage"});
    ASSERT_TRUE(run.Tap("ReturnPage/BtnNo"));
    // At time scale 0 the game's Update still runs, and its call of TakeStay is what picks up the
    // player's choice and lifts the freeze.
    run.hub.world.Frame();
    EXPECT_TRUE(run.popups().empty()) << "the popup is removed";
    EXPECT_EQ(engine::Time::timeScale(), running) << "the mini-game saw the flag and resumed";
    // The flag is used up by the resume, so it cannot unfreeze a later return page.
    EXPECT_FALSE(run.driver().IsPopUpReturnPage);
    EXPECT_EQ(run.driver().MiniGameIndex, 3);
    EXPECT_EQ(run.scene(), 3);
  }
}

TEST(ResultPopup, LeavingTheFirstMiniGamePaysNothing) {
  RunWorld run;
  run.StartAt(1);
  const std::string before = Gold();
  run.game()->PressReturn();
  ASSERT_TRUE(run.Tap("ReturnPage/BtnYes"));
  // From position 1 the yes button leaves directly, with no SettlementPage in between, so the
  // freeze has to end with this tap.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(run.driver().MiniGameIndex, 0);
  ASSERT_TRUE(run.RunUntilScene(0));
  EXPECT_EQ(Gold(), before);
}

TEST(ResultPopup, LeavingLaterCashesOutWithTheMiniGameFrozenUnderneath) {
  RunWorld run;
  run.StartAt(4);
  ContractGame::playSeconds = 3;  // the game would end 3 s into play
  run.hub.world.RunFor(1.f);
  run.game()->PressReturn();
  ASSERT_TRUE(run.Tap("ReturnPage/BtnYes"));
  EXPECT_EQ(ShownPages(run), std::vector<std::string>{"SettlementPage"});
  EXPECT_EQ(popuptest::TextOf(run.popup(), "SettlementPage/TxtGold"),
            GoldStringUtil::NormalizeGold(run.Income(3)));
  // Under the cash-out page the game stays frozen: it cannot end and open a second popup.
  run.hub.world.RunFor(10.f);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(run.game()->ended);
  EXPECT_EQ(run.popups().size(), 1u);

  const std::string before = Gold();
  ASSERT_TRUE(run.Tap("SettlementPage/BtnReceive"));
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the loading scene runs on game time";
  EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, run.Income(3)));
  ASSERT_TRUE(run.RunUntilScene(0));
  EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, run.Income(3)));
}

TEST(ResultPopup, EveryPageIsPlayerFriendly) {
  RunWorld run;
  run.StartAt(2);
  run.driver().ShowResultUI(PopUpType::Return);
  // The checker shows one page at a time and hides it again. A ReturnPage left open could cover
  // the buttons of the page being checked.
  run.page("ReturnPage")->SetActive(false);
  popuptest::ExpectPlayerFriendly(run.popup(), kPages, run.hub.world);
}

TEST(ResultPopup, ABrokenLayoutGivesAPopupThatLeavesTheGameAlone) {
  const std::string broken = R"({"name": "PanResult", "children": [
      {"name": "WinPage", "size": "big", "children": {"oops": 1}},
      {"anchors": [0, 0, 1, 1]},
      {"name": "ReturnPage", "onClick": "OnBtnExplode", "image": {"color": "red", "fill": 3}},
      {"name": "SettlementPage", "text": {"size": "huge", "align": "diagonal"}}
    ]})";
  for (const std::string& content : {broken, std::string("{ not json"), std::string()}) {
    RunWorld run;
    run.StartAt(2);
    const std::filesystem::path file = run.hub.world.dataDir() / "result_layout.json";
    if (!content.empty()) std::ofstream(file) << content;
    engine::PrefabRegistry::Register(Rovanta::PopupLayout::kResultPrefab,
                                     Rovanta::PopupLayout::ResultPrefab(file.string()));
    run.game()->End(PopUpType::Fail);
    ASSERT_NE(run.popup(), nullptr);
    run.hub.world.RunFor(7.f);  // the countdown runs out without its text
    auto* ctrl = run.popup()->GetComponent<UIResultCtrl>();
    EXPECT_EQ(ctrl->resultGold, run.Income(1));
    const std::string before = Gold();
    ctrl->OnBtnReceiveClick();
    EXPECT_EQ(Gold(), GoldStringUtil::NumberStringPlus(before, run.Income(1)));
    EXPECT_TRUE(run.RunUntilScene(0)) << "the popup still leads back to the hub";
  }
  Rovanta::PopupLayout::RegisterPrefabs();  // the shipped layout for whoever comes next
}
