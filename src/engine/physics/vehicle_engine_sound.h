#pragma once
// Engine noise of a WheelVehicle on the same object: a pitch that climbs through each gear and a
// volume that follows the throttle, for an audio source to play. It only reads the vehicle, so it
// can be destroyed on its own and the car drives on.

#include "engine/core/component.h"

namespace engine {

class VehicleEngineSound : public Component {
 public:
  float lowPitch = 1.f;   // pitch at the bottom of a gear
  float highPitch = 2.f;  // and at its top
  float idleVolume = 0.3f;

  float pitch() const { return pitch_; }
  float volume() const { return volume_; }

  void Update() override;

 private:
  float pitch_ = 1.f;
  float volume_ = 0.f;
};

}  // namespace engine
