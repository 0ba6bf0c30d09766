#pragma once
// The hum of the player's engine: a looping clip on the car whose loudness follows the
// vehicle's engine-sound component, from the start of the race until the engine is gone (a
// stop zone) or cut (the end of the road).

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace WheelScale {

class EngineHum : public engine::Component {
 public:
  static constexpr float kLoudness = 0.35f;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace WheelScale
