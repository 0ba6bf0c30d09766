// The mini-games' sound entry: a short clip of its own for every GameSoundType, played once at
// the asked volume through the audio source of its object, and silent while sound is off.

#include "services/sound_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"
#include "services_world.h"

using Rovanta::GameSoundType;
using Rovanta::SoundManager;
using servicestest::LogCapture;
using servicestest::ServicesWorld;

namespace {

// The AudioSource goes on first, so the manager starts on an object that already has one; the last
// test covers an object without. The object's name is what the play history reports as the source.
SoundManager* MakeSoundManager() {
  auto* o = engine::GameObject::Create("SoundManager");
  o->AddComponent<engine::AudioSource>();
  return o->AddComponent<SoundManager>();
}

using servicestest::Audio;

}  // namespace

TEST(SoundManagerPlay, EveryGameSoundTypePlaysItsOwnClip) {
  // Written out here rather than taken from the catalogue, so a shifted table shows.
  const char* names[] = {"ScreenWin",      "ScreenFail",      "CatchCoin",    "CollectCoin",
                         "PurchaseOk",     "ShowPanel",       "ShowSelect",   "ButtonWrong",
                         "ButtonClick",    "GachaReward",     "Cheer",        "CarCrash",
                         "GetOnPassenger", "GetOffPassenger", "NewPassenger", "Arrive",
                         "EnemyCarBlow"};
  // A type added without a name here stops the build, so the loop below cannot run past the end of
  // the table.
  static_assert(std::size(names) == Rovanta::kGameSoundTypeCount);
  ServicesWorld w;
  SoundManager* sounds = MakeSoundManager();
  EXPECT_EQ(SoundManager::Instance.get(), sounds);

  // Gathers the clip address of each type: two types sharing one clip would leave fewer than 17
  // entries and fail the size check after the loop.
  std::set<const engine::AudioClip*> clips;
  for (int i = 0; i < Rovanta::kGameSoundTypeCount; ++i) {
    const std::string expected = std::string("Sounds/") + names[i];
    SCOPED_TRACE(expected);
    // Emptied on each pass so that the size of 1 below counts this play alone.
    Audio().ClearHistory();
    sounds->PlaySoundByType(static_cast<GameSoundType>(i), 0.35f);
    ASSERT_EQ(Audio().history().size(), 1u);
    const auto& played = Audio().history().back();
    EXPECT_EQ(played.clip, expected);
    EXPECT_EQ(played.source, "SoundManager");
    EXPECT_TRUE(played.oneShot);
    EXPECT_FLOAT_EQ(played.volume, 0.35f);

    const engine::AudioClip* clip = Rovanta::AudioClipCatalog::Find(expected);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 2.f) << "a short sound";
    clips.insert(clip);
  }
  EXPECT_EQ(clips.size(), static_cast<size_t>(Rovanta::kGameSoundTypeCount));
}

TEST(SoundManagerPlay, VolumeIsClampedAndSoundsOverlap) {
  struct Case {
    float asked, played;
  };
  // One value above the range, one below and one inside: 1.7 is cut to 1, -0.5 is raised to 0 and
  // 0.5 passes unchanged.
  const Case cases[] = {{1.7f, 1.f}, {-0.5f, 0.f}, {0.5f, 0.5f}};
  ServicesWorld w;
  SoundManager* sounds = MakeSoundManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    sounds->PlaySoundByType(GameSoundType::CatchCoin, c.asked);
    EXPECT_FLOAT_EQ(Audio().history().back().volume, c.played);
  }
  // No frame runs between the plays, so none has ended; the one at volume 0 holds a voice too.
  EXPECT_EQ(Audio().activeVoices(), 3);
}

TEST(SoundManagerPlay, NothingSoundsWhileSoundIsOffOrForAnUnknownType) {
  ServicesWorld w;
  LogCapture log;
  SoundManager* sounds = MakeSoundManager();
  Rovanta::AudioMgr::SetIsAudio(false);
  sounds->PlaySoundByType(GameSoundType::EnemyCarBlow, 0.35f);
  EXPECT_TRUE(Audio().history().empty());

  // Sound is back on, so only the unknown type can explain the silence. Valid values run from 0 to
  // 16, which makes 17 the first one out of range.
  Rovanta::AudioMgr::SetIsAudio(true);
  sounds->PlaySoundByType(static_cast<GameSoundType>(Rovanta::kGameSoundTypeCount), 1.f);
  EXPECT_TRUE(Audio().history().empty());
  EXPECT_TRUE(log.Contains("no sound of type 17"));
}

TEST(SoundManagerPlay, AnObjectWithoutAudioSourceGetsOne) {
  ServicesWorld w;
  auto* sounds = engine::GameObject::Create("Sfx")->AddComponent<SoundManager>();
  // Checked before any frame has run: the source must exist once AddComponent returns.
  ASSERT_TRUE(sounds->audioSource);
  sounds->PlaySoundByType(GameSoundType::ButtonClick, 1.f);
  EXPECT_EQ(Audio().history().size(), 1u);
}
