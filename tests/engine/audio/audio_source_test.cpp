// Audio sources: what a play does with and without a sound device (the same answers either
// way, and every play recorded), overlapping one-shots, looping, stopping with the object, and
// voices holding while the app is in the background.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/tone_synth.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"

using engine::AudioClipLibrary;
using engine::AudioSource;
using engine::AudioSystem;

namespace {

// A clip of `seconds` of a quiet tone.
engine::AudioClip* Tone(const char* name, float seconds) {
  // The cast drops any fraction of a sample. The samples are moved into the library, and the clip
  // can afterwards be played by `name` alone, as the muting test does.
  std::vector<int16_t> s(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate));
  // The phase advances 0.05 radians per sample, so one wave takes about 126 samples. The peak of
  // 2000 stays well inside int16_t, which ends at 32767.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(2000 * std::sin(i * 0.05));
  return AudioClipLibrary::Register(name, std::move(s));
}

}  // namespace

TEST(AudioSource, PlaysForTheClipLengthWithOrWithoutADevice) {
  // SDL's dummy driver: a real mixer device that needs no sound card (kept if already chosen).
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Each pass makes its own world and expects exactly one history record, so a record left from
  // the first pass would fail the second.
  for (bool device : {false, true}) {
    engine::TestWorld world;
    AudioSystem& audio = AudioSystem::Get();
    if (device) {
      ASSERT_TRUE(audio.OpenDevice()) << "tests run with SDL_AUDIODRIVER=dummy";
    }
    auto* src = world.Create("Music")->AddComponent<AudioSource>();
    src->SetClip(Tone("Test/Half", 0.5f));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    if (device) {
      EXPECT_GE(audio.channelsPlaying(), 1) << "through the mixer";
    }
    // 0.4 s of the 0.5 s clip have passed here, so it must still play. The next 0.2 s bring the
    // total to 0.6 s, past the end.
    world.RunFor(0.4f);
    EXPECT_TRUE(src->isPlaying()) << "device " << device;
    world.RunFor(0.2f);
    EXPECT_FALSE(src->isPlaying()) << "device " << device;
    ASSERT_EQ(audio.history().size(), 1u);
    EXPECT_EQ(audio.history()[0].clip, "Test/Half");
    EXPECT_EQ(audio.history()[0].source, "Music");
    EXPECT_FALSE(audio.history()[0].oneShot);
    // This also runs in the pass that opened no device, so closing has to work with nothing open.
    audio.CloseDevice();
  }
}

TEST(AudioSystem, ADeviceOpenedInTheBackgroundPicksUpTheLoopsAlreadyPlaying) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::TestWorld world;
  AudioSystem& audio = AudioSystem::Get();
  auto* music = world.Create("Music")->AddComponent<AudioSource>();
  music->SetClip(Tone("Test/Music", 0.3f));
  music->loop = true;
  music->Play();
  auto* sound = world.Create("Sound")->AddComponent<AudioSource>();
  // 20 s are 1200 frames of 1/60 s. Each turn of the wait below sleeps at least 2 ms and runs one
  // frame, so this voice lasts through at least 2.4 s of real waiting and is still there to be
  // counted.
  sound->PlayOneShot(Tone("Test/Long", 20.f));
  audio.OpenDeviceInBackground();
  // The limit is taken from the real clock, not from game time, so an opening that never finishes
  // ends in the failed assertion below instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio.deviceOpening() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    world.Frame();
  }
  ASSERT_TRUE(audio.deviceOpen()) << "tests run with SDL_AUDIODRIVER=dummy";
  EXPECT_EQ(audio.channelsPlaying(), 1) << "the loop joins in; the one-shot that started silently stays so";
  EXPECT_EQ(audio.activeVoices(), 2) << "the one-shot is still followed by its length";
  // The loop held the one mixer channel, so stopping it must leave none, even though the silent
  // one-shot is still a voice.
  music->Stop();
  EXPECT_EQ(audio.channelsPlaying(), 0);
  audio.CloseDevice();
  EXPECT_FALSE(audio.deviceOpen());
}

TEST(AudioSource, OneShotsOverlapAndAreRecordedWithTheirVolume) {
  engine::TestWorld world;
  AudioSystem& audio = AudioSystem::Get();
  auto* src = world.Create("Sound")->AddComponent<AudioSource>();
  engine::AudioClip* fall = Tone("Test/Fall", 1.f);
  src->PlayOneShot(fall);
  world.RunFor(0.1f);
  // The first play has 0.9 s left at this point. Both voices are alive only if a second one-shot
  // adds a voice instead of replacing the first, as Play would.
  src->PlayOneShot(fall, 0.35f);
  EXPECT_EQ(audio.activeVoices(), 2);
  EXPECT_FALSE(src->isPlaying()) << "one-shots are not the source's clip";
  ASSERT_EQ(audio.history().size(), 2u);
  EXPECT_TRUE(audio.history()[1].oneShot);
  EXPECT_FLOAT_EQ(audio.history()[1].volume, 0.35f);
  // Unknown clips play nothing and record nothing.
  src->PlayOneShot("Test/Missing");
  EXPECT_EQ(audio.history().size(), 2u);
}

TEST(AudioSource, PlayReplacesLoopsLastAndStopOrDisableEndsTheSound) {
  engine::TestWorld world;
  AudioSystem& audio = AudioSystem::Get();
  auto* go = world.Create("Music");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(Tone("Test/Loop", 0.2f));
  src->loop = true;
  src->Play();
  src->Play();  // a new play replaces the old voice
  EXPECT_EQ(audio.activeVoices(), 1);
  // One second is five lengths of the 0.2 s clip, so a source that ignored `loop` would have ended
  // long before.
  world.RunFor(1.f);
  EXPECT_TRUE(src->isPlaying()) << "a loop outlasts its clip";
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  // The loop and this 2 s one-shot are both sounding when the object is switched off, so the zero
  // below covers both kinds of voice.
  src->PlayOneShot(Tone("Test/Shot", 2.f));
  go->SetActive(false);
  EXPECT_EQ(audio.activeVoices(), 0) << "deactivating the object silences it";
  go->SetActive(true);
  // The flag is set while the object is already active, so it takes another switch off and on to
  // see it act.
  src->playOnAwake = true;
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "play on awake starts again with the object";
  engine::Destroy(go);
  // Destroy takes effect at the end of a frame, so the voices can only be expected gone after this
  // one.
  world.Frame();
  EXPECT_EQ(audio.activeVoices(), 0);
}

TEST(AudioSystem, VoicesHoldWhileTheAppIsInTheBackground) {
  engine::TestWorld world;
  AudioSystem& audio = AudioSystem::Get();
  auto* src = world.Create("Sound")->AddComponent<AudioSource>();
  src->SetClip(Tone("Test/Pause", 0.5f));
  src->Play();
  // The clip lasts 0.5 s. 0.3 s play here, the 1 s under pause adds nothing, 0.1 s more makes 0.4
  // s and it still plays, and the last 0.2 s make 0.6 s and end it.
  world.RunFor(0.3f);
  audio.SetPaused(true);
  world.RunFor(1.f);
  EXPECT_TRUE(src->isPlaying()) << "paused time does not count";
  audio.SetPaused(false);
  world.RunFor(0.1f);
  EXPECT_TRUE(src->isPlaying());
  world.RunFor(0.2f);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioClipLibrary, StandardClipsAreAudibleAndShort) {
  for (const std::string& name : AudioClipLibrary::StandardNames()) {
    engine::AudioClip* clip = AudioClipLibrary::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    int peak = 0;
    // Widening to int before taking the magnitude matters for -32768, whose positive counterpart
    // does not fit in int16_t.
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << name << " is audible";
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_LT(clip->length(), name == "Synth/Music" ? 10.f : 1.5f) << name;
    // The comparison is of pointers: a second lookup must return the same clip object, not an
    // equal copy.
    EXPECT_EQ(AudioClipLibrary::Find(name), clip) << "made once";
  }
  EXPECT_NEAR(AudioClipLibrary::Find("Synth/Music")->length(), 7.68f, 0.01f);
  EXPECT_EQ(AudioClipLibrary::Find("Synth/Nope"), nullptr);
}

TEST(AudioSystem, MutingSilencesEveryVoiceAtOnceAndUnmutingBringsTheLoopsBack) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "with a device" : "silent");
    engine::TestWorld world;
    AudioSystem& audio = AudioSystem::Get();
    if (device) {
      ASSERT_TRUE(audio.OpenDevice());
    }
    auto* music = world.Create("Music")->AddComponent<AudioSource>();
    music->loop = true;
    music->SetClip(Tone("Test/Loop", 1.f));
    music->Play();
    auto* sfx = world.Create("Sfx")->AddComponent<AudioSource>();
    sfx->PlayOneShot(Tone("Test/Long", 2.f));
    ASSERT_EQ(audio.activeVoices(), 2);

    // Muting treats the two kinds of voice differently. A one-shot is dropped for good, while a
    // loop keeps its voice without a channel, so it can be started again later.
    audio.SetMuted(true);
    EXPECT_EQ(audio.activeVoices(), 1) << "the one-shot is over, the loop waits";
    EXPECT_EQ(audio.channelsPlaying(), 0) << "nothing reaches the mixer";
    // While muted: one-shots play nothing and leave no record; a new loop waits unrecorded.
    sfx->PlayOneShot("Test/Long");
    auto* engineHum = world.Create("Engine")->AddComponent<AudioSource>();
    engineHum->loop = true;
    engineHum->SetClip("Test/Loop");
    engineHum->Play();
    world.RunFor(0.5f);
    // The two records are the music and the one-shot from before muting. Neither the muted
    // one-shot nor the new loop has added one.
    EXPECT_EQ(audio.history().size(), 2u);
    EXPECT_EQ(audio.channelsPlaying(), 0);

    // Unmuting starts each waiting loop as a fresh play with a record of its own. The music
    // therefore appears a second time, at index 2, followed by the loop that was first played
    // while muted.
    audio.SetMuted(false);
    ASSERT_EQ(audio.history().size(), 4u) << "both loops sound again";
    EXPECT_EQ(audio.history()[2].source, "Music");
    EXPECT_EQ(audio.history()[3].source, "Engine");
    EXPECT_TRUE(audio.history()[3].loop);
    if (device) {
      EXPECT_EQ(audio.channelsPlaying(), 2);
    }
    sfx->PlayOneShot("Test/Long");
    // Two loops and the new one-shot make three. The one-shot cut off by muting does not come
    // back.
    EXPECT_EQ(audio.activeVoices(), 3);
    audio.CloseDevice();
  }
}

TEST(ToneSynth, AWrappedLoopCarriesItsRingingNotesRoundToTheStart) {
  // A note that starts near the end: cut off there without wrapping, continued at the start of
  // the clip with it, so the loop point has no jump.
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
    engine::ToneSynth s(0.5f);
    s.SetWrap(wrap);
    // The note runs from 0.45 s to 0.65 s in a clip of 0.5 s, so 0.15 s of it lie past the end.
    s.Note(0.45f, 0.2f, 440.f, 0.5f, engine::ToneSynth::Wave::Sine);
    const std::vector<int16_t> out = s.Finish();
    int startPeak = 0;
    // A tenth of the clip is its first 0.05 s. The note itself starts far later, so anything heard
    // here can only be the wrapped tail, which covers 0.15 s and fills this stretch.
    for (size_t i = 0; i < out.size() / 10; ++i) startPeak = std::max(startPeak, std::abs(static_cast<int>(out[i])));
    if (wrap) {
      EXPECT_GT(startPeak, 3000) << "the tail sounds at the start";
      // The last sample and the first continue one sine: they differ by at most one step of it.
      EXPECT_LT(std::abs(out.back() - out.front()), 2000);
    } else {
      EXPECT_EQ(startPeak, 0);
    }
  }
}
