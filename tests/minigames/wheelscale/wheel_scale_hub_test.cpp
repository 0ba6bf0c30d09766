// The race reached from the hub: the floors of the rotation's level, the result popup once per
// race and the way on, the return page's freeze, a floor file that cannot be read, and a bot
// that beats the AI with a finger at levels 1, 3, 5 and 10.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/resources/assets.h"
#include "engine/store/stores.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheelscale_bot.h"
#include "minigames/wheelscale/wheelscale_world.h"

namespace wheelscaletest {
namespace {

using engine::Transform;

engine::GameObject* Popup(const std::string& path) {
  for (Rovanta::UIResultCtrl* popup : engine::FindObjectsOfType<Rovanta::UIResultCtrl>()) {
    if (Transform* t = popup->transform()->Find(path); t && t->gameObject()->activeInHierarchy()) {
      return t->gameObject();
    }
  }
  return nullptr;
}

int PopupCount() {
  return static_cast<int>(engine::FindObjectsOfType<Rovanta::UIResultCtrl>().size());
}

WheelScale::FloorPieces Pieces() {
  std::string error;
  std::optional<WheelScale::FloorPieces> pieces = WheelScale::FloorPieces::Load(&error);
  EXPECT_TRUE(pieces) << error;
  return pieces ? *pieces : WheelScale::FloorPieces{};
}

std::string PieceName(int lane, int floor) {
  Transform* point = WheelScaleWorld::game().floorParnetTrm[static_cast<size_t>(lane)]->Find(
      "floorPoint" + std::to_string(floor));
  return point && point->childCount() > 0 ? point->GetChild(0)->gameObject()->name() : "";
}

TEST(WheelScaleFromHub, TheFirstPassHasPiecesThreeThenNineAndLevelTenSixFloorsBeforeTheEnd) {
  const WheelScale::FloorPieces pieces = Pieces();
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(4));
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::game().lanesBuilt(); }, 1.f));
    EXPECT_EQ(w.game().floorCount(), 2);
    for (int lane = 0; lane < 2; ++lane) {
      EXPECT_EQ(PieceName(lane, 1), pieces.pieces[3].name);
      EXPECT_EQ(PieceName(lane, 2), pieces.pieces[9].name);
      EXPECT_EQ(PieceName(lane, 3), "");
    }
    w.world.RunFor(0.3f);
    EXPECT_EQ(w.panel().txtLevel->text(), "Level 4") << "the run position, not the level";
  }
  for (int position : {49, 54, 99}) {
    SCOPED_TRACE(position);
    WheelScaleWorld w(static_cast<uint32_t>(position));
    ASSERT_TRUE(w.LoadFromHub(position));
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::game().lanesBuilt(); }, 1.f));
    EXPECT_EQ(w.game().floorCount(), 6);
    EXPECT_NE(PieceName(1, 6), "");
    Transform* end = w.game().floorParnetTrm[1]->Find(pieces.end.name);
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->localPosition().z, 6440.f);
  }
}

TEST(WheelScaleFromHub, ALossOpensTheResultPopupOnceAndAWinContinuesTheRotationOnceForADoubleTap) {
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(9));
    ASSERT_TRUE(w.StartRace());
    WheelScaleWorld::PutAt(w.game().aiTrm, w.game().endWallPosX - 80.f);
    ASSERT_TRUE(w.RunUntil([] { return PopupCount() > 0; }, 6.f));
    EXPECT_TRUE(w.game().IsFail());
    EXPECT_NE(Popup("RevivePage"), nullptr);
    EXPECT_FALSE(WheelScaleWorld::Active(w.panel().panFailObj))
        << "the hub's popup, not the own panel";
    // The player's car reaching the end later, and a second report, change nothing.
    WheelScaleWorld::PutAt(w.game().playerCar()->transform(), w.game().endWallPosX - 80.f);
    w.world.RunFor(5.f);
    w.panel().WinFailEvent.Invoke(true);
    w.world.Frame();
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_NE(Popup("RevivePage"), nullptr);
  }
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(9));
    ASSERT_TRUE(w.StartRace());
    WheelScaleWorld::PutAt(w.game().playerCar()->transform(), w.game().endWallPosX - 80.f);
    ASSERT_TRUE(w.RunUntil([] { return Popup("WinPage") != nullptr; }, 15.f));
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    engine::GameObject* next = Popup("WinPage/BtnContinue");
    ASSERT_NE(next, nullptr);
    // Two fingers on Continue at once: two clicks in one frame.
    const Vector2 at = WheelScaleWorld::CentreOf(next);
    WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kFinger, at);
    WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kSecondFinger,
                                            at + Vector2(20.f, 0.f));
    w.world.Frame();
    WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kFinger, at);
    WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kSecondFinger, at + Vector2(20.f, 0.f));
    w.world.Frame();
    EXPECT_EQ(w.driver().MiniGameIndex, 10) << "one step for two taps";
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::ActiveScene() == 5; }, 15.f))
        << "the 3D match is next";
    EXPECT_EQ(w.driver().MiniGameIndex, 10);
  }
}

TEST(WheelScaleFromHub, ReturnDuringTheRaceFreezesItUntilThePlayerStays) {
  WheelScaleWorld w;
  ASSERT_TRUE(w.LoadFromHub(4));
  ASSERT_TRUE(w.StartRace());
  w.world.RunFor(1.f);
  w.TapUi(w.panel().transform()->Find("GameAnchor/BtnReturn")->gameObject());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  ASSERT_NE(Popup("ReturnPage"), nullptr);
  const float x = WheelScaleWorld::PlayerX();
  w.world.RunFor(1.f);
  EXPECT_FLOAT_EQ(WheelScaleWorld::PlayerX(), x) << "frozen";
  w.TapUi(Popup("ReturnPage/BtnNo"));
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  w.world.RunFor(0.5f);
  EXPECT_GT(WheelScaleWorld::PlayerX(), x + 10.f);
}

TEST(WheelScaleFromHub, AMissingOrDamagedFloorFileShowsWhyAndBringsTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    const char* contents;  // nullptr: the file is gone
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "levels/wheelscale_floors.json: missing"},
      {"too few pieces", R"({"pieces": [], "end": {}})", "levels/wheelscale_floors.json: pieces"},
  };
  const std::filesystem::path shipped = engine::AssetRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelScaleWorld w;
    const std::filesystem::path assets = w.world.dataDir() / "assets";
    std::filesystem::copy(shipped, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = assets / "levels" / "wheelscale_floors.json";
    std::filesystem::remove(file);
    if (c.contents) std::ofstream(file) << c.contents;
    ::setenv("ROVANTA_ASSETS", assets.c_str(), 1);

    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    const nlohmann::json before = engine::Stores::DumpJson()["save"];
    w.driver().MiniGameIndex = 4;
    w.driver().LoadLoadingScene();
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || WheelScaleWorld::ActiveScene() == WheelScaleScene::kBuildIndex;
          return visited && WheelScaleWorld::ActiveScene() == 0;
        },
        30.f);
    ::unsetenv("ROVANTA_ASSETS");
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_FALSE(WheelScaleGameMgr::instance);
    EXPECT_EQ(w.driver().MiniGameIndex, 0);
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before);
  }
}

TEST(WheelScaleFromHub, AFingerSlidingAsAPlayerWouldBeatsTheAIAtLevelsOneThreeFiveAndTen) {
  const WheelScale::FloorPieces pieces = Pieces();
  struct Case {
    int position, level;
  };
  for (const Case c : {Case{4, 1}, Case{14, 3}, Case{24, 5}, Case{49, 10}}) {
    SCOPED_TRACE(c.level);
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(c.position));
    ASSERT_TRUE(w.StartRace());
    const double start = engine::Time::time();
    WheelScaleBot bot(w, pieces);
    std::string floors;
    for (int i = 1; i <= w.game().floorCount(); ++i) floors += PieceName(1, i) + "; ";
    ASSERT_TRUE(bot.Race(150.f)) << "the bot reaches the end wall first over " << floors
                                 << " player at " << WheelScaleWorld::PlayerX() << ", AI at "
                                 << WheelScaleWorld::AIX();
    const double finished = engine::Time::time() - start;
    const float aiProgress = w.game().aiRate();
    // The AI's spare time: how long it still needs to its end wall (capped at a minute).
    bot.Release();
    const bool aiArrived = w.RunUntil(
        [] { return WheelScaleWorld::AIX() >= WheelScaleWorld::game().endWallPosX; }, 60.f);
    const double margin = engine::Time::time() - start - finished;
    std::printf(
        "[ bot ] level %d: %d floors, won in %.1f s; the AI at %.0f%% then, %s %.1f s later\n",
        c.level, w.game().floorCount(), finished, 100.0 * aiProgress,
        aiArrived ? "at its wall" : "still out", margin);
    EXPECT_GT(margin, 0.5);
    ASSERT_TRUE(w.RunUntil([] { return Popup("WinPage") != nullptr; }, 20.f))
        << "the win page after the end of the road";
  }
}

TEST(WheelScaleFromHub, APlayerWhoNeverTouchesTheWheelsDoesNotWin) {
  // The first pass is the easy one: its two pieces favour small wheels, so it is not asked here.
  for (const int position : {14, 24, 49}) {
    SCOPED_TRACE(position);
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(position));
    ASSERT_TRUE(w.StartRace());
    w.RunUntil([] { return WheelScaleWorld::game().IsGameOver(); }, 120.f);
    EXPECT_FALSE(w.game().IsGameOver() && !w.game().IsFail())
        << "small wheels alone stick at the first climb";
  }
}

}  // namespace
}  // namespace wheelscaletest
