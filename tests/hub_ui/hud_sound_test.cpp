// What the hub sounds like, read from the engine's record of plays (no sound device here): its
// music from the first frame, the sound of a paid lap, a purchase, an upgrade and a tap, and the
// HUD's sound switch, which silences everything at once, brings the music back, and is kept
// across launches. (The vibration switch is in hud_buttons_test.)

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/store/stores.h"
#include "hub/car_ctrl.h"
#include "hub_ui/hud_world.h"
#include "services/audio_mgr.h"
#include "services/sound_manager.h"

using hudtest::HudWorld;

namespace {

constexpr const char* kSoundButton = "PanShow/PanTop/BtnSound";

engine::AudioSystem& Audio() { return engine::AudioSystem::Get(); }

// "Source:clip" of every play recorded after the first `from`, with " loop" for loops.
std::vector<std::string> PlayedSince(size_t from) {
  std::vector<std::string> out;
  const auto& history = Audio().history();
  for (size_t i = from; i < history.size(); ++i) {
    out.push_back(history[i].source + ":" + history[i].clip + (history[i].loop ? " loop" : ""));
  }
  return out;
}

bool Contains(const std::vector<std::string>& played, const std::string& what) {
  return std::find(played.begin(), played.end(), what) != played.end();
}

}  // namespace

TEST(HubSound, TheHubsMusicStartsWithItsFirstFrame) {
  HudWorld hub;
  hub.Start();
  const std::vector<std::string> played = PlayedSince(0);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "Music:Audio/Bgm loop");
  ASSERT_TRUE(Rovanta::AudioMgr::instance);
  EXPECT_TRUE(Rovanta::AudioMgr::instance->musicPlayer->isPlaying());
  hub.world.RunFor(20.f);
  EXPECT_TRUE(Rovanta::AudioMgr::instance->musicPlayer->isPlaying()) << "the music loops on";
}

TEST(HubSound, LapsPurchasesUpgradesAndTapsEachPlayTheirSound) {
  struct Case {
    const char* name;
    void (*act)(HudWorld&);
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"a paid lap",
       [](HudWorld& hub) {
         Rovanta::CarCtrl* car = hub.car(0);
         ASSERT_NE(car, nullptr);
         car->ArrivedStartPosition();  // a car placed this frame is paid from its second pass
         hub.world.Frame();
       },
       {"Sound:Sounds/CatchCoin"}},
      {"a tap on a button",
       [](HudWorld& hub) { hub.Tap("PanShow/PanBottom/BtnCarShop"); },
       {"Sound:Sounds/ButtonClick"}},
      {"buying a car",
       [](HudWorld& hub) {
         hub.Tap("PanShow/PanBottom/BtnCarShop");
         hub.Tap("PanShop/ImageBg/ScrollView/Viewport/Content/ItemRow/Item/BtnBuy");
         hub.world.RunFor(0.5f);  // the button's press animation, then the purchase
       },
       {"Sound:Sounds/ButtonClick", "Sound:Sounds/ButtonClick", "Sound:Sounds/PurchaseOk"}},
      {"an upgrade",
       [](HudWorld& hub) {
         hub.Tap("PanShow/PanBottom/BtnTips");
         hub.Tap("PanProfit/ImageBg/ScrollView/Viewport/Content/ItemRow/Item/BtnBuy");
       },
       {"Sound:Sounds/ButtonClick", "Sound:Sounds/PurchaseOk", "Sound:Sounds/ButtonClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudWorld hub;
    hub.Own({0});
    hub.ReturningPlayer();
    engine::SaveStore::Save<std::string>("Gold", "1000000");
    hub.Start();
    hub.world.RunFor(0.6f);
    const size_t before = Audio().history().size();
    c.act(hub);
    EXPECT_EQ(PlayedSince(before), c.heard);
  }
}

TEST(HubSound, TheSwitchSilencesEverythingAtOnceAndOnAgainBringsTheMusicBack) {
  HudWorld hub;
  hub.Own({0});
  hub.ReturningPlayer();
  hub.Start();
  hub.world.RunFor(0.6f);
  Rovanta::SoundManager::Play(Rovanta::GameSoundType::Cheer);  // a long sound still ringing
  ASSERT_GE(Audio().activeVoices(), 2);

  hub.Tap(kSoundButton);
  EXPECT_EQ(Audio().activeVoices(), 0) << "the music and the ringing sound stop with the tap";
  const size_t off = Audio().history().size();
  Rovanta::CarCtrl* car = hub.car(0);
  ASSERT_NE(car, nullptr);
  car->ArrivedStartPosition();
  car->ArrivedStartPosition();
  hub.Tap("PanShow/PanBottom/BtnCarShop");
  hub.Tap("PanShop/ImageBg/BtnClose");
  hub.world.RunFor(1.f);
  EXPECT_EQ(PlayedSince(off), std::vector<std::string>{}) << "laps and taps are silent";
  EXPECT_EQ(Audio().activeVoices(), 0);

  hub.Tap(kSoundButton);
  const std::vector<std::string> on = PlayedSince(off);
  EXPECT_TRUE(Contains(on, "Music:Audio/Bgm loop"));
  EXPECT_TRUE(Contains(on, "Sound:Sounds/ButtonClick")) << "the tap that turns sound on is heard";
  EXPECT_TRUE(Rovanta::AudioMgr::instance->musicPlayer->isPlaying());
}

TEST(HubSound, SoundOffIsKeptAcrossALaunch) {
  // Outlives the first world's data folder; one per process, so parallel runs keep apart.
  const std::filesystem::path kept = std::filesystem::temp_directory_path() /
                                     ("rovanta-sound-off-" + std::to_string(::getpid()));
  std::filesystem::remove_all(kept);
  {
    HudWorld first;
    first.Start();
    first.world.RunFor(0.6f);
    first.Tap(kSoundButton);
    engine::Stores::Close();
    std::filesystem::copy(first.world.dataDir(), kept, std::filesystem::copy_options::recursive);
  }
  HudWorld second;
  engine::Stores::Close();
  std::filesystem::copy(kept, second.world.dataDir(),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(kept);
  ASSERT_TRUE(engine::Stores::Open(second.world.dataDir()));
  second.Start();
  second.world.RunFor(1.f);
  EXPECT_TRUE(Audio().history().empty()) << "no music on the next launch";
  EXPECT_TRUE(Audio().muted());
  EXPECT_EQ(second.hud().imgSound->sprite(), "Icons/SoundOff");
}

TEST(HubSound, TheLoadingSceneReplacesTheHubsMusicWithItsOwn) {
  HudWorld hub;
  hub.Start();
  const size_t before = Audio().history().size();
  engine::SceneManager::LoadSceneImmediate(6);
  hub.world.Frame();
  EXPECT_EQ(PlayedSince(before), std::vector<std::string>{"Music:Music/Loading loop"});
  EXPECT_EQ(Audio().activeVoices(), 1) << "the hub's music ended with its scene";
}
