/*
 * Each frame of a running race, a sphere query looks for the player's car near this one, and a hit
 * sounds the horn. The flag and the time of the last honk, both kept per car, hold back repeats.
 */
#include "minigames/pickup/enemy_audio.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/pickup_effects.h"
#include "minigames/pickup/player_controller.h"
#include "services/audio_clip_catalog.h"

void EnemyAudio::Update() {
  const PickMeUp::GameManager* manager = PickMeUp::GameManager::m_Instance;
  if (!manager || manager->mGameState != PickMeUp::E_GameState::RunGame) return;
  const int mask = engine::LayerMask::GetMask("Player");
  for (engine::Collider* c : engine::Physics::OverlapSphere(
           transform()->position(), kRadius, mask, engine::QueryTriggerInteraction::Collide)) {
    if (!c->gameObject()->CompareTag(PlayerController::kTag)) continue;
    const float now = static_cast<float>(engine::Time::time());
    // honked_ lets the first contact sound at once: at time 10 the gap test alone, 10 - 0 < 300,
    // would keep the car silent.
    if (honked_ && now - _timeLastAdFinished < _minTimeToAllowNewAd) return;
    honked_ = true;
    _timeLastAdFinished = now;
    // The catalogue's EnemyCarBlow is a bang; a car that warns the player sounds its horn.
    PickupEffects::PlayClip(Rovanta::AudioClipCatalog::kHorn, kVolume);
    // One matching collider is enough, so a player's car with several colliders is handled once a
    // frame.
    return;
  }
}
