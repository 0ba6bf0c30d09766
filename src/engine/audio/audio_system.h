#pragma once
// The engine's sound output: voices played through SDL2_mixer when a device is open, and
// followed by their clip length when it is not (headless runs, no sound card), so the game
// behaves the same and stays silent. Every play is recorded, so tests can see what sounded.
// Looping voices started before the device opens are heard from when it opens.
//
// Muting (the player's sound switch) silences every voice at once: one-shots end, loops fall
// silent but are kept, and while muted a one-shot plays nothing and a new loop waits. Unmuting
// brings the loops back from their start. The record holds what became audible: a loop is
// recorded when it sounds, so one started while muted is recorded at the unmute.
//
// A looping voice has a pitch (its playback rate: 2 is an octave up and twice as fast). On the
// device a loop is read from its clip by a per-channel mixer effect that resamples it, so the
// pitch can change at any moment: the rate glides to a new value over one mixing buffer
// (about 23 ms), with no jump in the waveform. One-shots always play at their own pitch.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <future>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kChannels = 32;
  static constexpr size_t kHistory = 256;

  struct PlayRecord {
    std::string clip;
    std::string source;  // name of the playing object
    float volume = 1.f;
    bool loop = false;
    bool oneShot = false;
    double time = 0.0;  // unscaled seconds since start-up
  };

  ~AudioSystem() override;
  // The current engine's audio (made on first use).
  static AudioSystem& Get();

  // Opens the sound device; false (with a log line) when there is none: the game stays silent.
  bool OpenDevice();
  // The same on a worker thread (a real device can take a tenth of a second to open, and the
  // mixer library is loaded first); the first frame after it is done takes the device over.
  void OpenDeviceInBackground();
  void CloseDevice();
  bool deviceOpen() const { return open_; }
  bool deviceOpening() const { return opening_.valid(); }
  // Mixer channels sounding now (0 without a device).
  int channelsPlaying() const;

  void BeginFrame() override;

  // Starts a voice; returns its id (never 0).
  uint64_t Play(AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& source,
                float pitch = 1.f);
  void Stop(uint64_t voice);
  bool IsPlaying(uint64_t voice) const;
  void SetVolume(uint64_t voice, float volume);
  // Clamped to [kMinPitch, kMaxPitch]; only loops follow it (see above).
  void SetPitch(uint64_t voice, float pitch);
  // 1 for a voice that is not playing.
  float pitch(uint64_t voice) const;
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.f;
  // The app went to the background (true) or came back: every voice holds or goes on.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  void SetMuted(bool muted);
  bool muted() const { return muted_; }

  // The most recent plays, oldest first (at most kHistory).
  const std::deque<PlayRecord>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }
  int activeVoices() const;

 private:
  struct Voice {
    uint64_t id = 0;
    AudioClip* clip = nullptr;
    int channel = -1;  // on the device
    Mix_Chunk* chunk = nullptr;
    float volume = 1.f;
    float pitch = 1.f;
    double start = 0.0;  // unscaled time (silent playback)
    double pausedAt = -1.0;
    bool loop = false;
    bool oneShot = false;
    std::string source;
  };
  // What a channel's resampling effect reads; one per mixer channel, so an effect never
  // outlives its state. Written by the game thread before the effect is registered (the
  // mixer's lock orders it), afterwards only `target` changes.
  struct ChannelPitch {
    std::atomic<float> target{1.f};
    float rate = 1.f;
    double phase = 0.0;  // in clip samples
    const int16_t* samples = nullptr;
    size_t count = 0;
  };
  static void PitchEffect(int channel, void* stream, int bytes, void* state);
  struct Opened {
    bool ok = false;
    bool ownsAudio = false;  // the audio subsystem was started for the device
  };
  // The part of opening that may run on any thread.
  static Opened Open();
  void Adopt(Opened opened);
  // Puts the voice on a mixer channel at its volume.
  void StartChannel(Voice& v);
  void Record(const Voice& v);
  Voice* FindVoice(uint64_t id);
  const Voice* FindVoice(uint64_t id) const;
  double Now() const;

  std::unique_ptr<std::array<ChannelPitch, kChannels>> pitch_ = std::make_unique<std::array<ChannelPitch, kChannels>>();
  std::vector<Voice> voices_;
  std::deque<PlayRecord> history_;
  uint64_t nextId_ = 1;
  std::future<Opened> opening_;
  bool open_ = false;
  bool ownsAudio_ = false;
  bool paused_ = false;
  bool muted_ = false;
};

}  // namespace engine
