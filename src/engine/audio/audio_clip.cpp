#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_library.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() { ReleaseChunk(); }

Mix_Chunk* AudioClip::chunk() {
  if (chunk_) return chunk_;
  const mixer::Api* mix = mixer::Loaded();
  if (!mix) return nullptr;
  stereo_.resize(samples_.size() * 2);
  for (size_t i = 0; i < samples_.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = samples_[i];
  chunk_ = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo_.data()),
                             static_cast<Uint32>(stereo_.size() * sizeof(int16_t)));
  return chunk_;
}

void AudioClip::ReleaseChunk() {
  if (chunk_) {
    mixer::Loaded()->FreeChunk(chunk_);
    chunk_ = nullptr;
  }
  stereo_.clear();
  stereo_.shrink_to_fit();
}

}  // namespace engine
