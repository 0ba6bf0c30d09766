/*
 * Gives components their link to the owning object and to the current engine. Enabling goes
 * through the engine's OnEnable and OnDisable calls, while timed work is wrapped in coroutines and
 * handed to the engine's sequence scheduler with this component as owner. Sequences and invokes
 * share that scheduler and are told apart by a flag.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// Needs an attached object, unlike transform(), which returns null without one.
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  Engine::Get().StructureChanged();
  // Before Awake or on an inactive object only the flag changes; the engine reads it later, when
  // it decides whether OnEnable follows Awake.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  auto& engine = Engine::Get();
  if (enabled) {
    engine.CallOnEnable(this);
  } else {
    engine.CallOnDisable(this);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return StartSequence(std::string(), std::move(sequence));
}

SequenceHandle Component::StartSequence(std::string name, Sequence sequence) {
  // The enabled flag is not consulted, so a disabled component on an active object can still start
  // a sequence.
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
    LogWarning("sequence '{}' not started: '{}' is inactive", name,
               gameObject_ ? gameObject_->name() : std::string("?"));
    return {};
  }
  return Engine::Get().sequences().Start(this, std::move(name), std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { Engine::Get().sequences().Stop(handle); }

void Component::StopSequence(const std::string& name) {
  Engine::Get().sequences().StopNamed(this, name, false);
}

void Component::StopAllSequences() { Engine::Get().sequences().StopAll(this, false); }

namespace {
// Parameters are taken by value because the coroutine outlives the call that made it; a reference
// could dangle after the first wait.
Sequence DelayedCall(float seconds, std::function<void()> callback) {
  co_await WaitSeconds(seconds);
  callback();
}

Sequence RepeatedCall(float delay, float period, std::function<void()> callback) {
  co_await WaitSeconds(delay);
  // Has no exit of its own and runs until the scheduler stops it. Delay 1 and period 0.5 aim at
  // calls after 1, 1.5 and 2 seconds.
  for (;;) {
    callback();
    co_await WaitSeconds(period);
  }
}
}  // namespace

SequenceHandle Component::DelayCall(float seconds, std::function<void()> callback) {
  return StartSequence(DelayedCall(seconds, std::move(callback)));
}

void Component::Invoke(const std::string& key, std::function<void()> callback, float delay) {
  if (destroyed_) return;
  // Goes straight to the scheduler, past StartSequence's check for an active object. The final
  // true marks an invoke; CancelInvoke and IsInvoking pass the same value, whereas StopSequence
  // passes false.
  Engine::Get().sequences().Start(this, key, DelayedCall(delay, std::move(callback)), true);
}

void Component::InvokeRepeating(const std::string& key, std::function<void()> callback,
                                float delay, float period) {
  if (destroyed_) return;
  // A period of zero would call back every frame forever; the engine refuses it like others do.
  if (period <= 0.f) {
    LogWarning("InvokeRepeating '{}': the period must be positive", key);
    return;
  }
  Engine::Get().sequences().Start(this, key, RepeatedCall(delay, period, std::move(callback)), true);
}

void Component::CancelInvoke(const std::string& key) {
  Engine::Get().sequences().StopNamed(this, key, true);
}

void Component::CancelInvoke() {
  Engine::Get().sequences().StopInvokes(this);
}

bool Component::IsInvoking(const std::string& key) const {
  return Engine::Get().sequences().HasNamed(this, key, true);
}

}  // namespace engine
