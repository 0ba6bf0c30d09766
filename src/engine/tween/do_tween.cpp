/*
 * Forwards the tween facade to the current TweenSystem. Creation goes through Current(), while
 * kills and counts go through TryCurrent() and answer 0 when it returns null.
 */
#include "engine/tween/do_tween.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_system.h"

namespace engine {

TweenSequence DOTween::Sequence() { return TweenSystem::Current().CreateSequence(); }

Tween DOTween::MakeValue(Object* target, int dims, std::function<Vector4()> getter,
                         std::function<void(const Vector4&)> setter, const Vector4& end,
                         float duration) {
  // To passes two null functions when either of its own is empty, because its wrapping lambdas
  // would never test as empty here.
  if (!getter || !setter) {
    LogWarning("tween: DOTween::To needs a getter and a setter");
    return Tween();
  }
  // A null target passes this check, as it means a tween bound to no object.
  if (target && !target->alive()) {
    LogWarning("tween: DOTween::To was given a destroyed target");
    return Tween();
  }
  TweenSystem& system = TweenSystem::Current();
  Tween handle = system.Create(TweenKind::Value, target, duration);
  TweenRecord& r = system.Record(handle);
  // Only the first dims components of the end value carry data; To pads the others with 0.
  r.dims = static_cast<uint8_t>(dims);
  r.get = std::move(getter);
  r.set = std::move(setter);
  r.to = end;
  return handle;
}

int DOTween::Kill(Object* object, bool complete) {
  TweenSystem* system = TweenSystem::TryCurrent();
  return system ? system->KillBound(object, complete) : 0;
}

int DOTween::KillAll(bool complete) {
  TweenSystem* system = TweenSystem::TryCurrent();
  return system ? system->KillAll(complete) : 0;
}

int DOTween::ActiveCount() {
  TweenSystem* system = TweenSystem::TryCurrent();
  return system ? system->activeCount() : 0;
}

}  // namespace engine
