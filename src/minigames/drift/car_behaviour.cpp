/*
 * Turns a drift car's state into smoke, sound and skid marks. Start finds the car's controller and
 * the small emitters, makes the marks and takes a boost effect; Update then reads the controller
 * each frame, setting smoke and sound first and the marks after. Smoke and sound follow the race
 * state as well as the drift, while the marks look only at drift and steering. An emitter, prefab
 * or world that is missing just leaves out its own effect.
 */
#include "minigames/drift/car_behaviour.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "minigames/drift/car_controller.h"
#include "services/audio_clip_catalog.h"
#include "minigames/drift/game_manager.h"
#include "minigames/drift/world_manager.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

void Show(ParticleSystem* smoke, bool shown) {
  // UpdateSmoke asks for this every frame, so only a real change is passed on to SetActive.
  if (smoke && smoke->gameObject()->activeSelf() != shown) smoke->gameObject()->SetActive(shown);
}

void FindIfEmpty(engine::Ref<ParticleSystem>& field, const engine::Transform* root, const char* name) {
  if (field) return;
  if (engine::Transform* child = root->Find(name)) field = child->gameObject()->GetComponent<ParticleSystem>();
}

GameObject* MakeSkidmarks(const ParticleSystem* emitter) {
  if (!emitter) return nullptr;
  const engine::Prefab* prefab = engine::PrefabRegistry::Find(CarBehaviour::kSkidmarksPath);
  if (!prefab) return nullptr;
  const engine::Transform* at = emitter->transform();
  // The marks hang beside the emitter, not under it: the emitter's object is switched off whenever
  // the car is not drifting, and a child would go inactive with it.
  return engine::Instantiate(*prefab, at->position(), at->rotation(), at->parent());
}

bool RaceRunning() {
  const gameDirft::GameManager* game = gameDirft::GameManager::m_Instance;
  return game && game->m_gameState == gameDirft::GameState::RunGame;
}

}  // namespace

void CarBehaviour::Start() {
  _carController = GetComponent<CarController>();
  FindIfEmpty(SmokeLeftSmall, transform(), "SmokeLeftSmall");
  FindIfEmpty(SmokeRightSmall, transform(), "SmokeRightSmall");
  for (ParticleSystem* smoke : {SmokeLeft.get(), SmokeRight.get(), SmokeLeftSmall.get(), SmokeRightSmall.get()}) {
    Show(smoke, false);
  }
  _skidmarksLeft = MakeSkidmarks(SmokeLeft);
  _skidmarksRight = MakeSkidmarks(SmokeRight);
  if (!m_GoEffectAddSpeed) {
    if (const WorldManager* world = WorldManager::m_Instance) {
      if (GameObject* effect = world->GetEffectAddSpeed()) {
        effect->transform()->SetParent(transform(), false);
        effect->transform()->SetLocalPosition(engine::Vector3(0.f));
        effect->SetActive(false);
        m_GoEffectAddSpeed = effect;
      }
    }
  }
}

void CarBehaviour::Update() {
  UpdateSmoke();
  UpdateSkidmarks();
}

void CarBehaviour::UpdateSmoke() {
  const CarController* car = _carController;
  // Outside RunGame everything is switched off, and the return keeps the lines below from lighting
  // the smoke again in the same frame.
  if (!RaceRunning()) {
    for (ParticleSystem* smoke : {SmokeLeft.get(), SmokeRight.get(), SmokeLeftSmall.get(), SmokeRightSmall.get()}) {
      Show(smoke, false);
    }
    if (GameObject* boost = m_GoEffectAddSpeed; boost && boost->activeSelf()) boost->SetActive(false);
    UpdateSound(false, false);
    return;
  }
  if (!car || !car->follower()) return;
  // While the follower drives, the car shows the small smoke steadily and does not get the large
  // drift smoke.
  if (!car->IsDriftCar()) {
    Show(SmokeLeftSmall, true);
    Show(SmokeRightSmall, true);
    Show(SmokeLeft, false);
    Show(SmokeRight, false);
    return;
  }
  // Small and large smoke take opposite values, so each side shows one of them at a time.
  const bool drifting = car->Drifting(StartsLeavingSkidmarksAt);
  Show(SmokeLeftSmall, !drifting);
  Show(SmokeRightSmall, !drifting);
  Show(SmokeLeft, drifting);
  Show(SmokeRight, drifting);
  UpdateSound(true, drifting);
}

void CarBehaviour::UpdateSound(bool running, bool drifting) {
  const CarController* car = _carController;
  if (!car || !car->IsDriftCar()) return;
  // Makes the source on first use, as a child object of the car, and hands back the same one
  // afterwards.
  const auto loop = [this](engine::Ref<engine::AudioSource>& source, const char* name, const char* clip,
                           float volume) {
    if (source) return source.get();
    GameObject* o = GameObject::Create(name, transform());
    auto* player = o->AddComponent<engine::AudioSource>();
    player->loop = true;
    player->volume = volume;
    player->SetClip(clip);
    source = player;
    return player;
  };
  const auto set = [](engine::AudioSource* source, bool on) {
    // Play and Stop are sent only on a change, so a loop that is already sounding is not told to
    // play again each frame.
    if (on && !source->isPlaying()) source->Play();
    if (!on && source->isPlaying()) source->Stop();
  };
  // A stop request before either source exists ends here; otherwise loop would create both just to
  // leave them silent. On the first running frame both are made, the squeal too, because loop runs
  // before set looks at its flag.
  if (!running && !engineHum_ && !squeal_) return;
  set(loop(engineHum_, "EngineHum", Rovanta::AudioClipCatalog::kEngineLoop, kEngineVolume), running);
  // The screech sits at the ear's most sensitive pitch: kept under the engine, it still cuts
  // through.
  set(loop(squeal_, "Squeal", Rovanta::AudioClipCatalog::kTyreSqueal, kSquealVolume), running && drifting);
}

void CarBehaviour::UpdateSkidmarks() {
  const CarController* car = _carController;
  // One threshold serves both the drift and the steering. The steering's sign is dropped, so -0.8
  // and 0.8 count alike, and a drifting car with its wheel near the centre smokes without leaving
  // marks.
  const bool marking = car && car->Drifting(StartsLeavingSkidmarksAt) &&
                       std::abs(car->CurrentSteeringAmount()) > StartsLeavingSkidmarksAt;
  const std::pair<GameObject*, ParticleSystem*> sides[] = {{_skidmarksLeft, SmokeLeft},
                                                           {_skidmarksRight, SmokeRight}};
  for (const auto& [marks, emitter] : sides) {
    if (!marks || !emitter) continue;
    engine::Vector3 p = emitter->transform()->position() - engine::Vector3(0.f, kMarkDrop, 0.f);
    // The marks are not switched off but sunk, to kMarkDrop + kHideDrop below the emitter, and
    // they keep following the wheel there, so the next mark starts at the right place.
    if (!marking) p.y -= kHideDrop;
    marks->transform()->SetPosition(p);
    // The trail draws only near the road: no streak joins a mark to its hidden place below.
    if (auto* trail = marks->GetComponent<engine::TrailRenderer>()) trail->emitting = marking;
  }
}
