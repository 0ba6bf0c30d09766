#pragma once
// A sound: mono 16-bit PCM at 44.1 kHz with a name. The device copy (stereo, the mixer's
// format) is made when the clip is first played on an open device. A clip may be handed out
// before its samples exist (a tune still composed on the preload worker): they are made on the
// first call that needs them. Clips are used from the thread that plays sound.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<int16_t> samples);
  // The samples come from `make`, called once when first needed (it may wait for a worker).
  AudioClip(std::string name, std::function<std::vector<int16_t>()> make);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const;
  float length() const { return static_cast<float>(samples().size()) / kSampleRate; }
  // The samples are still to be made.
  bool pending() const { return static_cast<bool>(make_); }

  // The mixer's copy; made on first call while the device is open.
  Mix_Chunk* chunk();
  // Frees the mixer's copy (before the device closes).
  void ReleaseChunk();

 private:
  std::string name_;
  mutable std::function<std::vector<int16_t>()> make_;
  mutable std::vector<int16_t> samples_;
  std::vector<int16_t> stereo_;  // the chunk's memory
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
