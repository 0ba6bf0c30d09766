/*
 * Forwards each handle call to the record it names. The record is looked up again by slot and id
 * every time, so once it has ended, setters change nothing and still return the handle, and
 * queries give false or zero.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace engine {

TweenRecord* Tween::Find() const {
  TweenSystem* system = TweenSystem::TryCurrent();
  return system ? system->Find(slot_, id_) : nullptr;
}

bool Tween::IsActive() const { return Find() != nullptr; }

bool Tween::IsPlaying() const {
  TweenSystem* system = TweenSystem::TryCurrent();
  TweenRecord* r = system ? system->Find(slot_, id_) : nullptr;
  if (!r) return false;
  // The top of the chain decides: children follow their sequence.
  while (r->parent != kNoSlot) r = &system->RecordAt(r->parent);
  // Only the topmost record's flag counts, as Animate tests it on top-level records alone.
  return !r->paused;
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenRecord* r = Find()) r->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  TweenRecord* r = Find();
  if (!r) return *this;
  // Insert has already used the delay to work out the parent's length: a child at 1 with delay 0.5
  // and duration 2 ends at 3.5. A nonzero elapsed also catches a tween still waiting out its
  // delay.
  if (r->parent != kNoSlot || r->started || r->elapsed > 0) {
    LogWarning("tween: a delay must be set before the tween starts or joins a sequence");
    return *this;
  }
  r->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
  if (TweenRecord* r = Find()) r->unscaled = ignoreTimeScale;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* r = Find()) r->onComplete = std::move(callback);
  return *this;
}

Tween Tween::SetLink(Object* owner) const {
  TweenRecord* r = Find();
  // A null owner leaves any earlier link in place.
  if (!r || !owner) return *this;
  r->link = Ref<Object>(owner);
  r->hasLink = true;
  return *this;
}

void Tween::Kill(bool complete) const {
  if (TweenRecord* r = Find()) TweenSystem::Current().Kill(*r, complete);
}

void Tween::Pause() const {
  if (TweenRecord* r = Find()) r->paused = true;
}

void Tween::Play() const {
  if (TweenRecord* r = Find()) r->paused = false;
}

float Tween::Duration() const {
  TweenRecord* r = Find();
  return r ? static_cast<float>(r->duration) : 0.f;
}

}  // namespace engine
