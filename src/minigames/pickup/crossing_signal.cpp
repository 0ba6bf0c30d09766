/*
 * Decides afresh each frame whether anything under the spawner is approaching the crossing, then
 * drives lamps and bell from that one flag.
 */
#include "minigames/pickup/crossing_signal.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/enemy_train.h"
#include "services/audio_clip_catalog.h"

namespace PickMeUp {

void CrossingSignal::Update() {
  warning_ = false;
  if (const engine::Transform* trains = spawner) {
    for (int i = 0; i < trains->childCount(); ++i) {
      const engine::Transform* t = trains->GetChild(i);
      const engine::GameObject* o = t->gameObject();
      const EnemyCar* car = o->GetComponent<EnemyCar>();
      // Cars count only as traffic: the rival and cars at their path's end are ignored.
      const bool coming = o->GetComponent<EnemyTrain>() || (car && !car->isAI && !car->isOver);
      if (!o->activeInHierarchy() || !coming) continue;
      const engine::Vector3 d = crossing - t->position();
      // Near and still coming (the crossing ahead of the train's nose), or just over it.
      const float ahead = glm::dot(engine::Vector3(d.x, 0.f, d.z), t->forward());
      // Distance along the direction of travel, negative once past. With the defaults, 30 before
      // the crossing warns and 20 beyond it does not.
      if (ahead > warnNear && ahead < warnDistance) warning_ = true;
    }
  }
  // Restarting at zero makes every warning begin with the first lamp; at 0.5 seconds the second is
  // lit.
  clock_ = warning_ ? clock_ + engine::Time::deltaTime() : 0.f;
  const bool first = static_cast<int>(clock_ / kBlinkSeconds) % 2 == 0;
  for (int k = 0; k < 2; ++k) {
    if (engine::GameObject* lamp = lamps[k]) {
      const bool lit = warning_ && (first == (k == 0));
      if (lamp->activeSelf() != lit) lamp->SetActive(lit);
    }
  }
  if (!bell) return;
  // The source is created at the first warning and then reused.
  if (!bell_ && warning_) {
    engine::GameObject* o = engine::GameObject::Create("Bell", transform());
    auto* source = o->AddComponent<engine::AudioSource>();
    source->loop = true;
    source->volume = kBellVolume;
    source->SetClip(Rovanta::AudioClipCatalog::kCrossingBell);
    bell_ = source;
  }
  if (engine::AudioSource* bell = bell_) {
    // Playing only when silent keeps the loop from restarting every frame.
    if (warning_ && !bell->isPlaying()) bell->Play();
    if (!warning_ && bell->isPlaying()) bell->Stop();
  }
}

}  // namespace PickMeUp
