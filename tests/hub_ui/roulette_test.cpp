// The roulette: its sector table, the ten turns plus the drawn sector's angle each spin adds,
// the sector frequencies over many seeded spins, each sector's reward, the video that pays for
// a spin, and the mend that keeps a second spin from starting while the wheel turns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "economy/reward_pacer.h"
#include "engine/audio/audio_system.h"
#include "engine/math/random.h"
#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "hub/game_mgr.h"
#include "hub/project_mgr.h"
#include "hub_ui/popup_layout.h"
#include "hub_ui/result_world.h"
#include "hub_ui/reward_countdown.h"
#include "hub_ui/roulette_ctrl.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"
#include "services/sdk_mgr.h"

using Rovanta::GoldStringUtil;
using Rovanta::RouletteCtrl;

namespace {

// The wheel's turn since the last call, from its local z angle read each frame.
class AngleMeter {
 public:
  // dial_ has to stay declared above last_: members are initialised in declaration order, and Z()
  // reads the angle through dial_.
  explicit AngleMeter(engine::Transform* dial) : dial_(dial), last_(Z()) {}
  float Sample() {
    const float z = Z();
    // The angle wraps at 360, so the difference is folded into the half turn either way: from 350
    // to 10 the raw step is -340 and becomes +20. This holds as long as the wheel turns less than
    // 180 degrees between two samples. The fastest spin starts at about 2600 degrees a second,
    // some 43 per frame at sixty frames a second.
    float step = z - last_;
    while (step > 180.f) step -= 360.f;
    while (step <= -180.f) step += 360.f;
    last_ = z;
    turned_ += step;
    return turned_;
  }
  float turned() const { return turned_; }
  void Reset() { turned_ = 0; }

 private:
  float Z() const { return dial_->localEulerAngles().z; }
  engine::Transform* dial_;
  float last_;
  float turned_ = 0;
};

// The panel on a canvas over the real app driver and ads bridge, for a player who owns the
// first car (so gold rewards are worth something); no track, so no lap pays in between.
class RouletteWorld {
 public:
  // `paced`: the spin rests after each video, as in the game; the wheel's own tests spin at
  // will, as a development run does.
  explicit RouletteWorld(std::vector<int> cars = {0}, bool paced = false) {
    // unlimited and IsGameDebug are statics shared by every test in the process, so the destructor
    // has to set them back.
    Rovanta::RewardPacer::unlimited = !paced;
    savedDebug_ = Rovanta::GameMgr::IsGameDebug;
    Rovanta::GameMgr::IsGameDebug = false;  // spins are paid by video, as for a player
    // Stored before the driver is created, so that it finds the car list from its first moment. An
    // empty list writes no key at all, which gives a player without cars.
    if (!cars.empty()) engine::SaveStore::Save("OwnCarList", cars);
    engine::GameObject::Create("ProjectMgr")->AddComponent<Rovanta::ProjectMgr>();
    sdk = engine::GameObject::Create("SdkMgr")->AddComponent<Rovanta::SdkMgr>();
    canvas = engine::Canvas::CreateRoot("UICanvas");
    wheel = Rovanta::PopupLayout::BuildRoulettePanel(canvas->transform());
    // Counts the events that report a rise; an event carrying false leaves goldRose as it is.
    token = Rovanta::EventMgr::instance->UpdateGoldEvent.Subscribe([this](bool rose) {
      if (rose) ++goldRose;
    });
    wheel->Open();
    world.Frame();
  }
  // The gold handler holds a pointer to this object, so the event manager is let go here, before
  // the members it would touch are destroyed.
  ~RouletteWorld() {
    Rovanta::RewardPacer::unlimited = false;
    Rovanta::GameMgr::IsGameDebug = savedDebug_;
    Rovanta::EventMgr::instance.reset();
  }

  engine::GameObject* child(const std::string& path) {
    return popuptest::Child(wheel->gameObject(), path);
  }
  bool TapSpin() { return popuptest::Tap(world, child("BtnSpin")); }
  // Frames until the wheel has stopped; false if it still turns after `maxSeconds`.
  bool RunUntilStopped(float maxSeconds = 5, float dt = engine::TestWorld::kFrame) {
    // Checks before each frame, so a wheel already at rest costs no game time. A false result
    // means the limit ran out with the wheel still turning.
    for (float t = 0; t < maxSeconds; t += dt) {
      if (!wheel->isTurning()) return true;
      world.Frame(dt);
    }
    return !wheel->isTurning();
  }
  Rovanta::ProjectMgr& driver() { return *Rovanta::ProjectMgr::instance; }
  std::string income() { return driver().GetCarSecondProfit(); }
  static std::string Gold() { return engine::SaveStore::Load<std::string>("Gold", "0"); }
  // Seeds the global generator so that the next spin draws `sector`.
  static void SeedFor(int sector) {
    // Trying a seed uses up its first draw, so the matching seed is set a second time to give that
    // draw back. Nothing else may draw between this call and the spin. The loop has no upper
    // bound: a sector that the table does not contain would keep it running for good.
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (RouletteCtrl::GetRotResult(engine::Random::Range(0, 100)) == sector) {
        engine::Random::InitState(seed);
        return;
      }
    }
  }

  // Declared first, so the world exists before the constructor body creates objects in it and is
  // destroyed after the other members.
  engine::TestWorld world;
  Rovanta::SdkMgr* sdk = nullptr;
  engine::Canvas* canvas = nullptr;
  RouletteCtrl* wheel = nullptr;
  Rovanta::EventToken token = 0;
  int goldRose = 0;

 private:
  bool savedDebug_ = true;
};

}  // namespace

TEST(Roulette, SectorTableMapsEveryNumberFromZeroTo99) {
  float sum = 0;
  for (float weight : RouletteCtrl::randomValue) sum += weight;
  EXPECT_FLOAT_EQ(sum, 100.f);
  struct Range {
    int first, last, sector;
  };
  // Both ends are inclusive. The widths 25, 25, 30, 10, 8 and 2 add up to 100, and a draw on an
  // edge belongs to the later sector: 24 gives sector 0, 25 gives sector 1.
  const Range table[] = {{0, 24, 0},  {25, 49, 1}, {50, 79, 2},
                         {80, 89, 3}, {90, 97, 4}, {98, 99, 5}};
  for (const Range& r : table) {
    for (int n = r.first; n <= r.last; ++n) EXPECT_EQ(RouletteCtrl::GetRotResult(n), r.sector) << n;
  }
}

TEST(Roulette, EachSpinTurnsTenTimesPlusTheSectorAngleAndStopsOnIt) {
  RouletteWorld w;
  engine::Transform* dial = w.wheel->_dial;
  ASSERT_NE(dial, nullptr);
  const engine::Vector2 pointer = popuptest::CentreOf(w.child("Pointer"));
  // A new wheel rests at 0 degrees, which is also the angle of sector 0, so the first spin fits
  // the same formula as the later ones.
  int previous = 0;
  bool sameSectorSeen = false;
  for (int spin = 0; spin < 30; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    // A fresh meter for each spin measures that spin alone, starting from wherever the last one
    // left the dial.
    AngleMeter meter(dial);
    ASSERT_TRUE(w.TapSpin());
    ASSERT_TRUE(w.wheel->isTurning());
    EXPECT_FALSE(w.child("EndEffect")->activeSelf()) << "the stop effect hides while it turns";
    // Out-quad over 3 s: three quarters of the way at half time, at rest at the end.
    const double start = engine::Time::time();
    float atHalf = -1;
    while (w.wheel->isTurning() && engine::Time::time() - start < 5) {
      w.world.Frame();
      const float turned = meter.Sample();
      // Out-quad covers 1 - (1 - t)^2 of the way, which is 0.75 at t = 0.5. The 1e-4 keeps
      // rounding in the summed frame times from pushing the reading one frame later.
      if (atHalf < 0 && engine::Time::time() - start >= 1.5 - 1e-4) atHalf = turned;
    }
    ASSERT_FALSE(w.wheel->isTurning());
    EXPECT_NEAR(engine::Time::time() - start, 3.0, 2.5 / 60);
    const int sector = w.wheel->lastSector();
    // The way left from the last sector is part of the turn: from sector 1 to 4 it is 3600 + 240 -
    // 60 = 3780, from 4 back to 1 it is 3420. The shortest possible spin, from 5 to 0, is still
    // 3300 degrees.
    const float expected = 3600.f + 60.f * sector - 60.f * previous;
    EXPECT_NEAR(meter.turned(), expected, 0.01f);
    EXPECT_NEAR(atHalf / expected, 0.75f, 0.02f);
    if (spin == 0) {
      EXPECT_NEAR(meter.turned(), 3600.f + 60.f * sector, 0.01f);
    }
    if (sector == previous && spin > 0) {
      EXPECT_NEAR(meter.turned(), 3600.f, 0.01f);
      sameSectorSeen = true;
    }
    // The wheel rests at the sector's angle, and that sector's label sits under the pointer.
    const float rest = std::remainder(dial->localEulerAngles().z - 60.f * sector, 360.f);
    // remainder gives the signed distance to the nearest full turn, so a dial at 359.995 counts as
    // 0.005 away from sector 0, not as almost 360.
    EXPECT_NEAR(rest, 0.f, 0.01f) << "at rest on " << 60 * sector << " degrees";
    EXPECT_EQ(w.wheel->_last, 60 * sector);
    EXPECT_TRUE(w.child("EndEffect")->activeSelf());
    int nearest = -1;
    float best = 1e9f;
    // Finds the winner by where the labels lie on the canvas, without using the angle. A dial
    // turning the wrong way, or labels laid out in another order, would pass the angle checks and
    // fail here.
    for (int k = 0; k < RouletteCtrl::kSectorCount; ++k) {
      const engine::Vector2 label =
          popuptest::CentreOf(w.child("Dial/Sector" + std::to_string(k) + "/Txt"));
      const float d = glm::length(label - pointer);
      if (d < best) best = d, nearest = k;
    }
    EXPECT_EQ(nearest, sector);
    previous = sector;
  }
  // Two spins in a row agree with a chance of about 0.23, the sum of the squared sector chances,
  // so 29 pairs without a repeat are a matter of roughly one in two thousand.
  EXPECT_TRUE(sameSectorSeen) << "30 spins without a repeat: pick another seed";
}

TEST(Roulette, SectorsComeUpAsOftenAsTheirChance) {
  RouletteWorld w;
  constexpr int kSpins = 6000;
  int counts[RouletteCtrl::kSectorCount] = {};
  for (int spin = 0; spin < kSpins; ++spin) {
    w.wheel->ButtonAds();
    ASSERT_TRUE(w.wheel->isTurning());
    // Steps of 0.3 s finish the 3 s turn in about ten frames, which keeps thousands of spins
    // affordable.
    ASSERT_TRUE(w.RunUntilStopped(5, 0.3f));
    ++counts[w.wheel->lastSector()];
  }
  for (int k = 0; k < RouletteCtrl::kSectorCount; ++k) {
    const double p = RouletteCtrl::randomValue[static_cast<size_t>(k)] / 100.0;
    const double mean = kSpins * p;
    // The spread of a binomial count. For sector 5, p is 0.02: 120 hits are expected with a
    // deviation of about 10.8, so roughly 77 to 163 pass.
    const double sd = std::sqrt(kSpins * p * (1 - p));
    EXPECT_NEAR(counts[k], mean, 4 * sd) << "sector " << k;
  }
  // Every gold sector paid its seconds of income.
  std::string expected = "0";
  for (int k = 2; k < RouletteCtrl::kSectorCount; ++k) {
    // kGoldSeconds begins with the first gold sector, so sector 2 reads entry 0. Income is read
    // after all the spins, which gives the right sum because the boosts won on the way leave
    // income per second unchanged.
    const std::string seconds =
        std::to_string(RouletteCtrl::kGoldSeconds[static_cast<size_t>(k - 2)]);
    expected = GoldStringUtil::NumberStringPlus(
        expected,
        GoldStringUtil::NumberStringMulti(GoldStringUtil::NumberStringMulti(w.income(), seconds),
                                          std::to_string(counts[k])));
  }
  EXPECT_EQ(RouletteWorld::Gold(), expected);
  EXPECT_EQ(w.goldRose, counts[2] + counts[3] + counts[4] + counts[5]);
}

TEST(Roulette, EachSectorGrantsItsRewardWhenTheWheelStops) {
  for (int sector = 0; sector < RouletteCtrl::kSectorCount; ++sector) {
    SCOPED_TRACE("sector " + std::to_string(sector));
    RouletteWorld w;
    const std::string income = w.income();
    // With an income of zero every gold sector would pay "0", and the comparisons below could not
    // tell one sector from another.
    ASSERT_NE(income, "0");
    RouletteWorld::SeedFor(sector);
    ASSERT_TRUE(w.TapSpin());
    // Half a second short of the 3 s turn, so a reward granted at the start of the spin would
    // already show.
    w.world.RunFor(2.5f);
    EXPECT_EQ(RouletteWorld::Gold(), "0") << "nothing before the wheel stops";
    EXPECT_FALSE(w.driver().IsOpenSpeedBuff);
    EXPECT_FALSE(w.driver().IsOpenOilBuff);
    ASSERT_TRUE(w.RunUntilStopped());
    ASSERT_EQ(w.wheel->lastSector(), sector);
    EXPECT_EQ(w.driver().IsOpenSpeedBuff, sector == 0);
    EXPECT_NEAR(w.driver().speedBuffTime, sector == 0 ? 300.f : 0.f, 0.1f);
    EXPECT_EQ(w.driver().IsOpenOilBuff, sector == 1);
    EXPECT_NEAR(w.driver().oilBuffTime, sector == 1 ? 300.f : 0.f, 0.1f);
    // The two empty entries let the sector number be the index; the comparison below does not read
    // them, since sectors 0 and 1 pay no gold.
    const char* seconds[] = {nullptr, nullptr, "600", "1800", "3600", "7200"};
    EXPECT_EQ(RouletteWorld::Gold(),
              sector < 2 ? "0" : GoldStringUtil::NumberStringMulti(income, seconds[sector]));
    EXPECT_EQ(w.goldRose, sector < 2 ? 0 : 1);
  }
}

TEST(Roulette, TheSpinStartsWithASelectSoundAndThePrizeRingsWhenItStops) {
  RouletteWorld w;
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kHubMusic);
  w.world.Frame();
  engine::AudioSystem& audio = engine::AudioSystem::Get();
  // Clearing after the frame drops whatever the scene's start has played, so the lists below hold
  // the sounds of the spin alone.
  audio.ClearHistory();
  auto heard = [&] {
    std::vector<std::string> out;
    for (const auto& r : audio.history()) out.push_back(r.clip);
    return out;
  };
  ASSERT_TRUE(w.TapSpin());
  // The order matters: the spin's own sound is played before the click of the button that started
  // it.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Sounds/ShowSelect", "Sounds/ButtonClick"}));
  ASSERT_TRUE(w.RunUntilStopped());
  w.world.Frame();
  EXPECT_EQ(heard().back(), "Sounds/GachaReward");
  EXPECT_EQ(heard().size(), 3u);
}

TEST(Roulette, BoostsFromTwoSpinsAddUp) {
  RouletteWorld w;
  // Seeded anew for each spin, because the first spin has moved the generator on.
  for (int sector : {1, 1}) {
    RouletteWorld::SeedFor(sector);
    ASSERT_TRUE(w.TapSpin());
    ASSERT_TRUE(w.RunUntilStopped());
  }
  EXPECT_TRUE(w.driver().IsOpenOilBuff);
  EXPECT_NEAR(w.driver().oilBuffTime, 600.f - 3.f, 0.2f)
      << "the first boost ran during the second spin";
}

TEST(Roulette, AGoldRewardWithNoIncomeAddsZero) {
  RouletteWorld w(std::vector<int>{});
  EXPECT_EQ(w.income(), "0");
  w.wheel->UpdateGold(7200);
  EXPECT_EQ(RouletteWorld::Gold(), "0");
  // The event reports a rise even though the amount added was zero.
  EXPECT_EQ(w.goldRose, 1);
}

TEST(Roulette, ASpinCannotStartWhileTheWheelTurns) {
  RouletteWorld w;
  RouletteWorld::SeedFor(3);
  AngleMeter meter(w.wheel->_dial);
  ASSERT_TRUE(w.TapSpin());
  for (int frame = 0; frame < 60; ++frame) {
    w.world.Frame();
    meter.Sample();
  }
  // Mid-turn: the button, the video reward and the spin itself are all refused.
  ASSERT_TRUE(w.wheel->isTurning());
  // The tap itself still lands on the button and returns true; it is the button's handler that
  // declines.
  ASSERT_TRUE(w.TapSpin());
  EXPECT_FALSE(w.sdk->onGetReward.IsSet()) << "no video is asked for";
  // Both calls go past the button, so each of these ways in has to refuse a turning wheel by
  // itself.
  w.wheel->VideoCallback("");
  w.wheel->OnBtnStartRotateClick();
  while (w.wheel->isTurning()) {
    w.world.Frame();
    meter.Sample();
  }
  // Longer than a whole spin: had one been held back until the first ended, its payout would show
  // in the gold and in goldRose below.
  w.world.RunFor(4.f);
  meter.Sample();
  EXPECT_NEAR(meter.turned(), 3600.f + 180.f, 0.01f);
  EXPECT_EQ(w.wheel->lastSector(), 3);
  EXPECT_EQ(RouletteWorld::Gold(), GoldStringUtil::NumberStringMulti(w.income(), "1800"));
  EXPECT_EQ(w.goldRose, 1) << "one reward";
  // Once stopped it spins again.
  ASSERT_TRUE(w.TapSpin());
  EXPECT_TRUE(w.wheel->isTurning());
}

TEST(Roulette, ASpinIsPaidByAVideo) {
  struct Case {
    bool debug;
    bool videoGranted;
    bool spins;
  };
  const Case cases[] = {{false, true, true}, {false, false, false}, {true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.debug ? "debug run, " : "") +
                 (c.videoGranted ? "video granted" : "no video reward"));
    RouletteWorld w;
    // Set after the world is built, because its constructor switches debug off.
    Rovanta::GameMgr::IsGameDebug = c.debug;
    w.sdk->isPCNoAD = c.videoGranted;
    AngleMeter meter(w.wheel->_dial);
    ASSERT_TRUE(w.TapSpin());
    EXPECT_EQ(w.wheel->isTurning(), c.spins);
    // About four seconds, enough for a 3 s spin to start, finish and pay.
    for (int frame = 0; frame < 240; ++frame) {
      w.world.Frame();
      meter.Sample();
    }
    EXPECT_EQ(meter.turned() >= 3600.f, c.spins);
    EXPECT_FALSE(w.wheel->isTurning());
    if (!c.spins) {
      EXPECT_EQ(RouletteWorld::Gold(), "0");
      EXPECT_FALSE(w.driver().IsOpenSpeedBuff || w.driver().IsOpenOilBuff);
    }
  }
}

TEST(Roulette, AFreeSpinRestsForItsCooldownAndTheButtonCountsItDown) {
  using Rovanta::RewardOffer;
  using Rovanta::RewardPacer;
  RouletteWorld w({0}, /*paced=*/true);
  engine::GameObject* wait = w.child("BtnSpin/TxtWait");
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->activeSelf()) << "free: no countdown";
  ASSERT_TRUE(w.TapSpin());
  ASSERT_TRUE(w.RunUntilStopped());
  // The sector is not seeded, so this may be "0" after a boost; what counts is that it stays the
  // same.
  const std::string paid = RouletteWorld::Gold();

  // Resting: taps do nothing, and the button says when the next spin is free.
  w.TapSpin();
  w.world.RunFor(4.f);
  EXPECT_FALSE(w.wheel->isTurning());
  EXPECT_EQ(RouletteWorld::Gold(), paid);
  EXPECT_TRUE(wait->activeSelf());
  EXPECT_FALSE(w.child("BtnSpin/IconVideo")->activeSelf());
  // About seven seconds of game time have passed by now, so a rest counted in game time would miss
  // the tolerance of 2 below.
  const int left = RewardPacer::SecondsLeft(RewardOffer::Spin);
  // The rest runs on the wall clock, not on game time.
  EXPECT_NEAR(left, RewardPacer::CooldownSeconds(RewardOffer::Spin), 2);
  EXPECT_EQ(wait->GetComponent<engine::Text>()->text(),
            Rovanta::RewardCountdown::WaitText(left));

  // Its time over, the spin is free again.
  engine::Clock::AddOffsetSeconds(left);
  w.world.Frame();
  EXPECT_FALSE(wait->activeSelf());
  ASSERT_TRUE(w.TapSpin());
  EXPECT_TRUE(w.wheel->isTurning());
}

TEST(Roulette, SpeedSectorSpeedsUpTheCarsOnTheRoadAtOnce) {
  hubtest::HubWorld hub;
  hub.Own({0});
  hub.Guide(3);
  hub.LoadHub();
  hub.world.RunFor(1.f);
  Rovanta::CarCtrl* car = hub.car(0);
  ASSERT_NE(car, nullptr);
  const float tableSpeed = hubtest::HubWorld::follower(car).m_speed;
  ASSERT_GT(tableSpeed, 0.f);
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  RouletteCtrl* wheel = Rovanta::PopupLayout::BuildRoulettePanel(canvas->transform());
  wheel->Open();
  // Seeded last, once the hub has run and the panel is built, since any draw in between would
  // change the sector. The spin is then started directly, without the button or its video.
  RouletteWorld::SeedFor(0);
  wheel->OnBtnStartRotateClick();
  while (wheel->isTurning()) hub.world.Frame();
  EXPECT_EQ(wheel->lastSector(), 0);
  EXPECT_TRUE(hub.driver().IsOpenSpeedBuff);
  EXPECT_FLOAT_EQ(hubtest::HubWorld::follower(car).m_speed, 2 * tableSpeed);
}

TEST(Roulette, OpensClosesAndIsPlayerFriendly) {
  RouletteWorld w;
  EXPECT_TRUE(w.wheel->gameObject()->activeSelf());
  popuptest::ExpectPlayerFriendly(w.wheel->gameObject(), {}, w.world);
  ASSERT_TRUE(popuptest::Tap(w.world, w.child("BtnClose")));
  EXPECT_FALSE(w.wheel->gameObject()->activeSelf());
  // Closing switches the panel off without destroying it, so the same object can be opened again.
  w.wheel->Open();
  EXPECT_TRUE(w.wheel->gameObject()->activeSelf());
}
