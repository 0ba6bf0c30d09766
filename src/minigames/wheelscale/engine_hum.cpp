/*
 * Adds a silent looping audio source to its car at Start, then each frame either sets its loudness
 * from the car's engine sound or stops it. A missing manager or component, or a top speed of 0,
 * counts as no engine.
 */
#include "minigames/wheelscale/engine_hum.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/wheel_vehicle.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "services/audio_clip_catalog.h"

namespace WheelScale {

void EngineHum::Start() {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->loop = true;
  source->volume = 0.f;
  source->SetClip(Rovanta::AudioClipCatalog::kEngineLoop);
  source_ = source;
}

void EngineHum::Update() {
  engine::AudioSource* source = source_;
  if (!source) return;
  const WheelScaleGameMgr* manager = WheelScaleGameMgr::instance;
  const engine::VehicleEngineSound* sound = GetComponent<engine::VehicleEngineSound>();
  const engine::WheelVehicle* car = GetComponent<engine::WheelVehicle>();
  const bool running = manager && manager->IsStartMove() && sound && car && car->maxSpeed > 0.f;
  if (!running) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  // Set before Play so the loop starts at the right loudness; a sound volume of 0.8 gives 0.35 *
  // 0.8 = 0.28.
  source->volume = kLoudness * sound->volume();
  if (!source->isPlaying()) source->Play();
}

}  // namespace WheelScale
