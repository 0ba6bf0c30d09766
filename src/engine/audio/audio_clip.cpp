/*
 * Turns mono samples into a mixer chunk in two lazy steps: samples() runs the maker if one is
 * still waiting, and chunk() copies each sample to left and right and caches the chunk built on
 * that buffer.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_library.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), make_(std::move(make)) {}

AudioClip::~AudioClip() { ReleaseChunk(); }

const std::vector<int16_t>& AudioClip::samples() const {
  if (make_) {
    // Cleared before the call: a maker that fails leaves a silent clip, not one made again.
    auto make = std::move(make_);
    make_ = nullptr;
    samples_ = make();
  }
  return samples_;
}

Mix_Chunk* AudioClip::chunk() {
  if (chunk_) return chunk_;
  const mixer::Api* mix = mixer::Loaded();
  if (!mix) return nullptr;
  const std::vector<int16_t>& mono = samples();
  if (mono.empty()) return nullptr;
  stereo_.resize(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = mono[i];
  // QuickLoad_RAW does not copy, so the chunk plays straight out of stereo_, which must stay
  // unchanged until FreeChunk.
  chunk_ = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo_.data()),
                             static_cast<Uint32>(stereo_.size() * sizeof(int16_t)));
  return chunk_;
}

void AudioClip::ReleaseChunk() {
  if (chunk_) {
    // A chunk exists only if the mixer loaded, so Loaded() is not null here.
    mixer::Loaded()->FreeChunk(chunk_);
    chunk_ = nullptr;
  }
  stereo_.clear();
  stereo_.shrink_to_fit();
}

}  // namespace engine
