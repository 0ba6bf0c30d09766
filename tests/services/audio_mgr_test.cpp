// The hub's music and sound players: the GameConfig clips by AudioType, the stored sound
// setting applied at start and at once when the player changes it, each scene's own music, the
// clips themselves, and what the engine's audio records as played.

#include "services/audio_mgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/store/save_store.h"
#include "minigames/common/start_countdown.h"
#include "services/audio_clip_catalog.h"
#include "services/music_loops.h"
#include "services/sound_manager.h"
#include "services_world.h"

using Rovanta::AudioMgr;
using Rovanta::AudioType;
using servicestest::LogCapture;
using servicestest::ServicesWorld;

namespace {

// The hub's audio object as its scene holds it: children "Music" (looping, no clip of its own)
// and "Sound".
AudioMgr* BuildAudio(bool withChildren = true) {
  // Everything below is created inside one build scope, which closes when the function returns.
  // With `withChildren` false the root stays bare, which is the state the missing-players test
  // needs.
  engine::BuildScope build;
  auto* root = engine::GameObject::Create("AudioMgr");
  if (withChildren) {
    auto* music =
        engine::GameObject::Create("Music", root->transform())->AddComponent<engine::AudioSource>();
    music->loop = true;
    engine::GameObject::Create("Sound", root->transform())->AddComponent<engine::AudioSource>();
  }
  // AudioMgr is added last, so both children already exist whenever it looks for them by name.
  return root->AddComponent<AudioMgr>();
}

using servicestest::Audio;

// Turns the engine's play history into one string per entry, oldest first, so a test can compare a
// whole sequence at once. A looping source "Music" with clip "Audio/Bgm" gives "Music:Audio/Bgm
// loop", and a one-shot gives "Sound:Audio/Fall once". It covers everything since the last
// ClearHistory, so tests clear first when earlier starts must not count.
std::vector<std::string> Played() {
  std::vector<std::string> out;
  for (const auto& r : Audio().history()) {
    out.push_back(r.source + ":" + r.clip + (r.oneShot ? " once" : "") + (r.loop ? " loop" : ""));
  }
  return out;
}

}  // namespace

// Runs each stored state in a world of its own, so a setting saved by one case cannot reach the
// next.
TEST(AudioMgrStart, FollowsTheStoredSoundSetting) {
  struct Case {
    const char* name;
    int stored;  // -1: fresh install
    bool musicPlays;
  };
  const Case cases[] = {
      {"fresh install", -1, true}, {"sound on", 1, true}, {"sound off", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld w;
    // The setting has to be in the store before the player is built, because the first frame
    // already acts on it. For -1 nothing is written and the key stays absent, as on a fresh
    // install.
    if (c.stored >= 0) engine::SaveStore::Save<bool>("IsAudio", c.stored == 1);
    AudioMgr* audio = BuildAudio();
    w.world.Frame();

    EXPECT_EQ(AudioMgr::instance.get(), audio);
    ASSERT_TRUE(audio->musicPlayer && audio->soundPlayer);
    EXPECT_EQ(audio->musicPlayer->isPlaying(), c.musicPlays);
    EXPECT_EQ(Played(), c.musicPlays ? std::vector<std::string>{"Music:Audio/Bgm loop"}
                                     : std::vector<std::string>{});
    EXPECT_TRUE(engine::SaveStore::KeyExists("IsAudio")) << "the setting is stored on first start";
    // Both -1 and 1 must read back as true, and 0 as false. The fallback passed to Load is false,
    // so on a fresh install a missing key could not pass for a stored "on".
    EXPECT_EQ(engine::SaveStore::Load<bool>("IsAudio", false), c.stored != 0);
  }
}

// Switches sound off and on within one running world. The checks right after SetIsAudio run no
// frame in between, so the change must reach the player inside the call itself.
TEST(AudioMgrSetting, SoundOffStopsTheMusicAtOnceAndOnStartsItAgain) {
  ServicesWorld w;
  AudioMgr* audio = BuildAudio();
  w.world.Frame();
  ASSERT_TRUE(audio->musicPlayer->isPlaying());

  AudioMgr::SetIsAudio(false);
  EXPECT_FALSE(audio->musicPlayer->isPlaying()) << "no frame needed";
  EXPECT_FALSE(Rovanta::DataMgr::instance->GetIsAudio());
  // The two calls made while off end differently: the sound is dropped for good, while the music
  // is kept as the current clip. That is why the history further down holds the Win loop and no
  // Win one-shot.
  audio->PlaySound(AudioType::Win);
  audio->PlayMusic(AudioType::Win);
  w.world.Frames(10);
  EXPECT_EQ(Audio().activeVoices(), 0) << "nothing sounds while sound is off";

  // Removes the first frame's background music entry, so the history checked next holds only what
  // switching sound on starts.
  Audio().ClearHistory();
  AudioMgr::SetIsAudio(true);
  EXPECT_TRUE(audio->musicPlayer->isPlaying());
  EXPECT_EQ(Played(), std::vector<std::string>{"Music:Audio/Win loop"})
      << "the music taken while off plays when sound comes back";
  // Setting the value it already has must not restart the music. A restart would add a second
  // history entry and make the size 2.
  AudioMgr::SetIsAudio(true);
  EXPECT_EQ(Audio().history().size(), 1u) << "music already on goes on";
}

// Without DataMgr the setting must still be read from and written to the save store, and a fresh
// store reads as on. No AudioMgr is built here either, so silence can only show in the audio
// system's own muted flag.
TEST(AudioMgrSetting, IsStoredEvenWithoutAPlayerOrTheHubsDriver) {
  ServicesWorld w;
  Rovanta::DataMgr::instance.reset();  // a mini-game scene started on its own
  EXPECT_TRUE(AudioMgr::GetIsAudio());
  AudioMgr::SetIsAudio(false);
  EXPECT_FALSE(AudioMgr::GetIsAudio());
  EXPECT_FALSE(engine::SaveStore::Load<bool>("IsAudio", true));
  EXPECT_TRUE(Audio().muted()) << "a scene without players is silenced all the same";
  AudioMgr::SetIsAudio(true);
  EXPECT_FALSE(Audio().muted());
}

TEST(AudioMgrClips, PlayMusicReplacesTheMusicAndPlaySoundOverlaps) {
  ServicesWorld w;
  AudioMgr* audio = BuildAudio();
  w.world.Frame();
  // Drops the entry for the background loop started in the first frame, so the list compared below
  // begins with the Win music.
  Audio().ClearHistory();

  audio->PlayMusic(AudioType::Win);
  ASSERT_NE(audio->musicPlayer->clip(), nullptr);
  EXPECT_EQ(audio->musicPlayer->clip()->name(), "Audio/Win");
  // One voice means the old loop was stopped. Had Win been started beside it, the count would be
  // 2.
  EXPECT_EQ(Audio().activeVoices(), 1) << "the background music was replaced";

  audio->PlaySound(AudioType::Fall);
  audio->PlaySound(AudioType::Fall);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Music:Audio/Win loop", "Sound:Audio/Fall once",
                                                "Sound:Audio/Fall once"}));
  // One music voice plus two one-shots makes 3. If the second Fall had cut off the first, the
  // count would be 2.
  EXPECT_EQ(Audio().activeVoices(), 3) << "the two sounds overlap over the music";

  audio->StopMusic();
  EXPECT_FALSE(audio->musicPlayer->isPlaying());
}

// Builds the root without children, so AudioMgr has to create both players itself. The log capture
// is set up before the build to catch the message about the missing child.
TEST(AudioMgrClips, MissingPlayersAreMadeAndAnUnknownClipPlaysNothing) {
  ServicesWorld w;
  LogCapture log;
  AudioMgr* audio = BuildAudio(false);
  w.world.Frame();
  ASSERT_TRUE(audio->musicPlayer && audio->soundPlayer);
  EXPECT_EQ(audio->musicPlayer->gameObject()->name(), "Music");
  EXPECT_TRUE(audio->musicPlayer->isPlaying());
  EXPECT_TRUE(log.Contains("no child 'Music'"));

  Audio().ClearHistory();
  // The number 7 has no entry in the clip list. The call must log this and return without leaving
  // anything in the history.
  audio->PlaySound(static_cast<AudioType>(7));
  EXPECT_TRUE(Audio().history().empty());
  EXPECT_TRUE(log.Contains("gameAudioList has no clip 7"));
}

// Goes through the seven scene loops, each in a fresh world, and collects the clip each one plays
// to compare them at the end.
TEST(AudioMgrScene, EachSceneStartsItsOwnMusicUnderItsSounds) {
  using Rovanta::AudioClipCatalog;
  const char* loops[] = {AudioClipCatalog::kHubMusic,      AudioClipCatalog::kLoadingMusic,
                         AudioClipCatalog::kDriftMusic,    AudioClipCatalog::kPickupMusic,
                         AudioClipCatalog::kBallRaceMusic, AudioClipCatalog::kWheelScaleMusic,
                         AudioClipCatalog::kMatch3DMusic};
  std::set<const engine::AudioClip*> clips;
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    ServicesWorld w;
    AudioMgr* audio = AudioMgr::CreateForScene(loop);
    w.world.Frame();
    // Exactly one entry after the first frame means that the scene's loop was started once and no
    // default music was started before it.
    ASSERT_EQ(Audio().history().size(), 1u);
    EXPECT_EQ(Played().front(), std::string("Music:") + loop + " loop");
    EXPECT_FLOAT_EQ(Audio().history().front().volume, AudioMgr::kMusicVolume);
    ASSERT_TRUE(Rovanta::SoundManager::Instance);
    // SoundManager sits on the same object as the sound player, which is why its effects appear in
    // the history under the source name "Sound".
    EXPECT_EQ(Rovanta::SoundManager::Instance->gameObject(), audio->soundPlayer->gameObject());
    Rovanta::SoundManager::Play(Rovanta::GameSoundType::ScreenWin);
    EXPECT_EQ(Played().back(), "Sound:Sounds/ScreenWin once");
    clips.insert(audio->musicPlayer->clip());
  }
  // The set keeps a repeated pointer once, so two scenes sharing a clip would leave fewer clips
  // than loop names.
  EXPECT_EQ(clips.size(), std::size(loops)) << "every scene has a loop of its own";
}

TEST(AudioClips, EveryClipIsAudibleShortOrLoopingAndTheMusicMoves) {
  using Rovanta::AudioClipCatalog;
  // Names that are meant to loop: the seven music tracks and two continuous effects. A catalog
  // clip not listed here is held to the two-second limit for effects, so a new loop has to be
  // added to this set.
  const std::set<std::string> loops = {
      AudioClipCatalog::kHubMusic,       AudioClipCatalog::kLoadingMusic,  AudioClipCatalog::kDriftMusic,
      AudioClipCatalog::kPickupMusic,    AudioClipCatalog::kBallRaceMusic, AudioClipCatalog::kWheelScaleMusic,
      AudioClipCatalog::kMatch3DMusic,   AudioClipCatalog::kEngineLoop,    AudioClipCatalog::kTyreSqueal};
  ServicesWorld w;
  for (const std::string& name : AudioClipCatalog::Names()) {
    SCOPED_TRACE(name);
    const engine::AudioClip* clip = AudioClipCatalog::Find(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<int16_t>& s = clip->samples();
    ASSERT_GT(s.size(), 100u);
    // `peak` is the loudest absolute sample and `step` the largest jump between two neighbours.
    // The second is the yardstick for the jump across the loop point further down.
    int peak = 0, step = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 3000) << "audible";
    if (!loops.contains(name)) {
      EXPECT_LT(clip->length(), 2.f) << "a short effect";
      continue;
    }
    // Looping effects may be as short as 0.4 s, while music must run for more than 4 s. The
    // "Sounds/" prefix tells the two apart.
    EXPECT_GT(clip->length(), name.starts_with("Sounds/") ? 0.4f : 4.f);
    if (name.starts_with("Sounds/")) {
      // A steady hum or squeal: going round from the last sample to the first is a step like
      // any other (a partial that does not fit the clip a whole number of times would jump).
      EXPECT_LE(std::abs(s.back() - s.front()), step) << "the loop point clicks";
    } else {
      // (The music's notes ring over the loop point into the start: ToneSynth's wrap.)
      // Music is more than a drone: its loudness moves with the beat.
      const size_t tenth = static_cast<size_t>(engine::AudioClip::kSampleRate / 10);
      // `quiet` starts at 1048576, above the 32768 a 16-bit sample can reach, so the first window
      // replaces it.
      int quiet = 1 << 20, loud = 0;
      // Measures the peak of each full window of a tenth of the sample rate. A shorter rest at the
      // end is left out, so a cut-off tail cannot pass for a quiet passage.
      for (size_t at = 0; at + tenth <= s.size(); at += tenth) {
        int p = 0;
        for (size_t i = at; i < at + tenth; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
        quiet = std::min(quiet, p);
        loud = std::max(loud, p);
      }
      // The quietest window must stay below 90% of the loudest: with a loudest peak of 20000, some
      // window has to peak under 18000.
      EXPECT_LT(quiet, loud * 0.9) << "a flat tone";
    }
  }
}

TEST(AudioClips, ALaunchsTuneStillComposedIsHandedOutAtOnceAndMadeWhenFirstSounded) {
  using Rovanta::AudioClipCatalog;
  struct Case {
    const char* scene;    // the loop the start scene asks for
    const char* tune;     // what it is made from
    const char* startAt;  // the launch's start-scene loop (none for the hub)
  };
  // The hub's loop is made from a tune with another name, "Music/Hub", while the drift loop is
  // made from the tune of its own name. The two cases cover both kinds.
  const Case cases[] = {{AudioClipCatalog::kHubMusic, "Music/Hub", ""},
                        {AudioClipCatalog::kDriftMusic, AudioClipCatalog::kDriftMusic,
                         AudioClipCatalog::kDriftMusic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ServicesWorld w;
    // Has to come before CreateForScene, so that the scene asks for its loop after the background
    // work was requested.
    AudioClipCatalog::PrepareMusicInBackground(c.startAt);
    AudioMgr* audio = AudioMgr::CreateForScene(c.scene);
    w.world.Frame();
    ASSERT_TRUE(audio->musicPlayer && audio->musicPlayer->clip());
    engine::AudioClip* clip = audio->musicPlayer->clip();
    EXPECT_EQ(Played(), std::vector<std::string>{std::string("Music:") + c.scene + " loop"});
    // This check must come before the samples are read, because reading them completes the clip
    // and clears the pending state.
    EXPECT_TRUE(clip->pending()) << "playing with no device open needs no samples yet";
    EXPECT_EQ(AudioClipCatalog::Find(c.scene), clip) << "one clip for the name";
    // Made when first needed: the worker's composition, the very tune composed on the spot.
    EXPECT_EQ(clip->samples(), Rovanta::MusicLoops::Make(c.tune));
    EXPECT_FALSE(clip->pending());
    EXPECT_GT(clip->length(), 4.f);
  }
}

// The source is given only a name, so the engine's clip library has to resolve it. Installing the
// catalog as provider first is what lets it find these clips.
TEST(AudioClips, APlainEngineSourcePlaysTheCountdownsClipsByName) {
  ServicesWorld w;
  Rovanta::AudioClipCatalog::InstallProvider();
  auto* speaker = w.world.Create("Panel")->AddComponent<engine::AudioSource>();
  for (const char* clip : {StartCountdown::kTickClip, StartCountdown::kGoClip}) {
    speaker->PlayOneShot(clip);
    ASSERT_FALSE(Audio().history().empty()) << clip;
    EXPECT_EQ(Audio().history().back().clip, clip);
    EXPECT_EQ(engine::AudioClipLibrary::Find(clip), Rovanta::AudioClipCatalog::Find(clip)) << "one clip, made once";
  }
  // The countdown and the catalog each declare these names, so their text is compared to keep the
  // two from drifting apart.
  EXPECT_STREQ(StartCountdown::kTickClip, Rovanta::AudioClipCatalog::kCountdownTick);
  EXPECT_STREQ(StartCountdown::kGoClip, Rovanta::AudioClipCatalog::kCountdownGo);
}
