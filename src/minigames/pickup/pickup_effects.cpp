/*
 * Plays the run's sounds through the current SoundManager and builds its particle bursts in code.
 * A crash burst is created, played and scheduled for removal in one call, whereas the finish
 * effect is built under a root supplied by the caller, which keeps charge of its lifetime. Nothing
 * is stored here between calls.
 */
#include "minigames/pickup/pickup_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "services/audio_clip_catalog.h"
#include "services/sound_manager.h"

void PickupEffects::PrepareSounds() {
  using Rovanta::AudioClipCatalog;
  for (const char* clip : {"Sounds/CarCrash", "Sounds/GetOnPassenger", "Sounds/ScreenWin", "Sounds/ScreenFail",
                           AudioClipCatalog::kHorn, AudioClipCatalog::kTyreSqueal}) {
    // The result is dropped on purpose: the lookup itself is what gets the clip made.
    AudioClipCatalog::Find(clip);
  }
}

void PickupEffects::PlaySound(Rovanta::GameSoundType type, float volume) {
  if (Rovanta::SoundManager* sound = Rovanta::SoundManager::Instance) sound->PlaySoundByType(type, volume);
}

void PickupEffects::PlayClip(const char* clip, float volume) {
  if (Rovanta::SoundManager* sound = Rovanta::SoundManager::Instance) sound->PlayClip(clip, volume);
}

void PickupEffects::Crash(const engine::Vector3& at) {
  engine::GameObject* root = engine::GameObject::Create("CrashBurst");
  // Lifted 0.8 above the given point so that the burst does not start at road level.
  root->transform()->SetPosition(at + engine::Vector3(0.f, 0.8f, 0.f));
  auto* smoke = root->AddComponent<engine::ParticleSystem>();
  smoke->shape = engine::ParticleSystem::Shape::Sphere;
  smoke->startColor = {0.92f, 0.92f, 0.94f, 0.95f};
  smoke->endColor = {0.75f, 0.75f, 0.78f, 0.f};
  smoke->startSize = {2.f, 3.4f};
  smoke->endSizeFactor = 2.2f;
  smoke->startSpeed = {2.f, 5.f};
  smoke->startLifetime = {1.f, 1.6f};
  smoke->drag = 1.8f;
  // A single burst of 26 particles at time 0, with no delay after the hit.
  smoke->bursts = {{0.f, 26}};
  smoke->Play();
  // The sparks hang under the smoke's root, so destroying the root removes both.
  engine::GameObject* sparkObject = engine::GameObject::Create("Sparks", root->transform());
  auto* sparks = sparkObject->AddComponent<engine::ParticleSystem>();
  sparks->shape = engine::ParticleSystem::Shape::Sphere;
  sparks->startColor = {1.f, 0.78f, 0.2f, 1.f};
  sparks->endColor = {1.f, 0.35f, 0.1f, 0.f};
  sparks->startSize = {0.25f, 0.45f};
  sparks->startSpeed = {8.f, 14.f};
  sparks->startLifetime = {0.3f, 0.6f};
  sparks->gravity = 12.f;
  sparks->bursts = {{0.f, 26}};
  sparks->Play();
  // Must outlast the longest particle: smoke lives up to 1.6 seconds and sparks up to 0.6, so 2.5
  // lets both fade out first.
  engine::Destroy(root, 2.5f);
}

void PickupEffects::BuildFinishEffect(engine::GameObject& root) {
  const engine::Vector4 colours[] = {{1.f, 0.85f, 0.15f, 1.f}, {1.f, 0.3f, 0.45f, 1.f},
                                     {0.3f, 0.75f, 1.f, 1.f},  {0.45f, 0.95f, 0.4f, 1.f}};
  int i = 0;
  // Two sides times four colours gives eight cannons, one of every colour on either side.
  for (float side : {-1.f, 1.f}) {
    for (const engine::Vector4& colour : colours) {
      engine::GameObject* cannon = engine::GameObject::Create("Confetti", root.transform());
      // Local x runs across the road once the effect is turned onto it.
      cannon->transform()->SetLocalPosition({0.f, 0.5f, side * 6.f});
      auto* p = cannon->AddComponent<engine::ParticleSystem>();
      // The short looping cycle is what repeats the burst; its delay below has to stay under 0.6
      // seconds.
      p->duration = 0.6f;
      p->looping = true;
      p->direction = {0.f, 1.f, -side * 0.35f};  // up and in over the road
      p->coneAngle = 25.f;
      p->startColor = colour;
      // The same colour with zero alpha, so the confetti fades without changing hue.
      p->endColor = engine::Vector4(colour.x, colour.y, colour.z, 0.f);
      p->startSize = {0.6f, 1.1f};
      p->startSpeed = {14.f, 22.f};
      p->startLifetime = {1.2f, 2.f};
      p->startSpin = {-6.f, 6.f};
      p->gravity = 9.f;
      p->drag = 0.6f;
      // Staggers the colours at 0, 0.05, 0.10 and 0.15 seconds. The counter runs on to 7, and the
      // remainder makes the second side repeat the same delays, so matching colours fire together.
      p->bursts = {{0.05f * static_cast<float>(i % 4), 22}};
      ++i;
    }
  }
}
