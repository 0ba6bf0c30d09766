// A loop's pitch, heard on the real mixer: SDL's disk driver writes what the device plays to a
// file, and the tone's frequency is measured in it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/test_world.h"

using engine::AudioSource;
using engine::AudioSystem;

namespace {

constexpr double kToneHz = 441.0;  // exactly 100 samples a period: the clip loops seamlessly
constexpr double kAmplitude = 8000.0;

engine::AudioClip* Sine() {
  std::vector<int16_t> s(engine::AudioClip::kSampleRate);
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2.0 * M_PI * kToneHz * i / engine::AudioClip::kSampleRate)));
  }
  return engine::AudioClipLibrary::Register("Test/Sine441", std::move(s));
}

// Sends the device to a file of its own; returns the path.
std::string RecordToDisk(const char* name) {
  const std::string path = testing::TempDir() + "rovanta_" + name + ".raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  return path;
}

// The left channel of what was recorded, from the first sound on.
std::vector<int16_t> Recorded(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int16_t> frames;
  int16_t lr[2];
  while (in.read(reinterpret_cast<char*>(lr), sizeof lr)) frames.push_back(lr[0]);
  size_t first = 0;
  while (first < frames.size() && frames[first] == 0) ++first;
  return {frames.begin() + static_cast<std::ptrdiff_t>(first), frames.end()};
}

// Frequency from the rising zero crossings in [from, to), placed between samples.
double Frequency(const std::vector<int16_t>& s, size_t from, size_t to) {
  double firstAt = -1, lastAt = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]);
      if (firstAt < 0) firstAt = at;
      lastAt = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * engine::AudioClip::kSampleRate / (lastAt - firstAt);
}

// A looping hum of the test tone on the real device.
AudioSource* Hum(engine::TestWorld& world, float pitch) {
  auto* hum = world.Create("Hum")->AddComponent<AudioSource>();
  hum->SetClip(Sine());
  hum->loop = true;
  hum->SetPitch(pitch);
  hum->Play();
  return hum;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

TEST(AudioPitch, ALoopSoundsAtItsPitchOnTheDevice) {
  struct Case {
    float pitch;
    double hz;
  };
  for (Case c : {Case{0.5f, 220.5}, Case{1.f, 441.0}, Case{1.5f, 661.5}, Case{9.f, 441.0 * AudioSystem::kMaxPitch}}) {
    const std::string path = RecordToDisk("pitch");
    {
      engine::TestWorld world;
      AudioSystem& audio = AudioSystem::Get();
      ASSERT_TRUE(audio.OpenDevice()) << "SDL's disk driver";
      Hum(world, c.pitch);
      Wait(0.3);
      audio.CloseDevice();
    }
    const std::vector<int16_t> s = Recorded(path);
    ASSERT_GT(s.size(), 8000u) << "pitch " << c.pitch;
    EXPECT_NEAR(Frequency(s, 0, 8000), c.hz, c.hz * 0.01) << "pitch " << c.pitch;
  }
}

TEST(AudioPitch, APitchChangeWhilePlayingGlidesWithoutAClick) {
  const std::string path = RecordToDisk("glide");
  {
    engine::TestWorld world;
    AudioSystem& audio = AudioSystem::Get();
    ASSERT_TRUE(audio.OpenDevice()) << "SDL's disk driver";
    AudioSource* hum = Hum(world, 1.f);
    Wait(0.3);
    hum->SetPitch(2.f);
    Wait(0.3);
    hum->SetPitch(1.25f);
    Wait(0.3);
    audio.CloseDevice();
  }
  const std::vector<int16_t> s = Recorded(path);
  ASSERT_GT(s.size(), 30000u);
  // Each step is heard (the start, the octave, the step back down), wherever the sleeps fell.
  EXPECT_NEAR(Frequency(s, 0, 6000), 441.0, 4.0);
  bool heardOctave = false;
  for (size_t at = 6000; at + 2000 < s.size(); at += 1000) heardOctave |= std::abs(Frequency(s, at, at + 2000) - 882.0) < 9.0;
  EXPECT_TRUE(heardOctave);
  EXPECT_NEAR(Frequency(s, s.size() - 6000, s.size()), 551.25, 5.5);
  // A jump in the waveform would step by up to twice the amplitude; a sine at the highest rate
  // heard never moves more than amplitude x 2 pi f / rate between samples.
  const double steepest = kAmplitude * 2.0 * M_PI * 882.0 / engine::AudioClip::kSampleRate;
  int worst = 0;
  for (size_t i = 1; i < s.size(); ++i) worst = std::max(worst, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(worst, steepest * 1.05);
}
