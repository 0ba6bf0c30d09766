/*
 * Turns each building call into a time on the sequence's timeline and hands the step to
 * TweenSystem, which checks it, keeps the entries sorted and lengthens the timeline. A handle
 * whose sequence has ended ignores the call.
 */
#include "engine/tween/tween_sequence.h"

#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// The live sequence record behind a handle, or nullptr.
TweenRecord* FindSequence(TweenRecord* r) {
  return r && r->kind == TweenKind::Sequence ? r : nullptr;
}

}  // namespace

TweenSequence TweenSequence::Append(Tween tween) const {
  if (TweenRecord* s = FindSequence(Find())) TweenSystem::Current().Insert(*s, tween, s->duration);
  return *this;
}

TweenSequence TweenSequence::Join(Tween tween) const {
  if (TweenRecord* s = FindSequence(Find())) {
    // Only inserted tweens move this time, so Append(a), AppendInterval(1), Join(b) starts b
    // together with a. With no tween yet it is 0.
    TweenSystem::Current().Insert(*s, tween, s->lastInsertAt);
  }
  return *this;
}

TweenSequence TweenSequence::Insert(float atSeconds, Tween tween) const {
  if (TweenRecord* s = FindSequence(Find())) TweenSystem::Current().Insert(*s, tween, atSeconds);
  return *this;
}

TweenSequence TweenSequence::AppendCallback(std::function<void()> callback) const {
  if (TweenRecord* s = FindSequence(Find())) {
    // A callback takes no time. A tween appended next gets the same time but sorts behind it, so
    // the callback runs first.
    TweenSystem::Current().InsertCallback(*s, s->duration, std::move(callback));
  }
  return *this;
}

TweenSequence TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
  if (TweenRecord* s = FindSequence(Find())) {
    TweenSystem::Current().InsertCallback(*s, atSeconds, std::move(callback));
  }
  return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
  TweenRecord* s = FindSequence(Find());
  if (!s || !TweenSystem::Current().CanTakeSteps(*s)) return *this;
  // A pause has no entry, only length, so one at the end holds back OnComplete.
  if (seconds > 0.f) s->duration += seconds;
  return *this;
}

TweenSequence TweenSequence::SetDelay(float seconds) const {
  // The base setter returns a plain Tween, so its result is dropped to keep the chain a
  // TweenSequence.
  Tween::SetDelay(seconds);
  return *this;
}

TweenSequence TweenSequence::SetUpdate(bool ignoreTimeScale) const {
  Tween::SetUpdate(ignoreTimeScale);
  return *this;
}

TweenSequence TweenSequence::OnComplete(std::function<void()> callback) const {
  Tween::OnComplete(std::move(callback));
  return *this;
}

TweenSequence TweenSequence::SetLink(Object* owner) const {
  Tween::SetLink(owner);
  return *this;
}

}  // namespace engine
