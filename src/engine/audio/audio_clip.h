#pragma once
// A sound: mono 16-bit PCM at 44.1 kHz with a name. The device copy (stereo, the mixer's
// format) is made when the clip is first played on an open device.

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  // The mixer's copy; made on first call while the device is open.
  Mix_Chunk* chunk();
  // Frees the mixer's copy (before the device closes).
  void ReleaseChunk();

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  std::vector<int16_t> stereo_;  // the chunk's memory
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
