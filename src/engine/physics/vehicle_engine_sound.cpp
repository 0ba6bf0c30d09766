/*
 * Turns the vehicle's revs and throttle into a pitch and a volume each frame.
 */
#include "engine/physics/vehicle_engine_sound.h"

#include "engine/math/math.h"
#include "engine/physics/wheel_vehicle.h"

namespace engine {

void VehicleEngineSound::Update() {
  const WheelVehicle* vehicle = GetComponent<WheelVehicle>();
  if (!vehicle) {
    // Silent without a vehicle; the pitch keeps its last value.
    volume_ = 0.f;
    return;
  }
  pitch_ = Lerp(lowPitch, highPitch, vehicle->revs());
  volume_ = Lerp(idleVolume, 1.f, vehicle->accelInput());
}

}  // namespace engine
