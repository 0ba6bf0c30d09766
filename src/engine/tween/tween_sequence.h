#pragma once
// A handle to a timeline of tweens and callbacks (made by DOTween::Sequence()). Build it in the
// frame it is made; it starts playing on the next frame, on scaled time, and ends when the last
// step is over.

#include <functional>

#include "engine/tween/tween.h"

namespace engine {

// Steps are placed at times on the sequence's own timeline (seconds from its start, delay not
// counted). The timeline's length is the end of its latest step.
//
// Lifetime: a sequence is not bound to any object. Each child tween still dies with its own
// target, and the sequence carries on with the rest (callbacks included) to the end. To end the
// whole sequence with an object, SetLink(object). Callbacks run exactly once each, in time
// order, even when one long frame jumps past several; every child tween ends on its exact end
// value. A child tween's start value is read when the sequence reaches it.
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  // After everything so far (at the current length of the timeline).
  TweenSequence Append(Tween tween) const;
  // At the same start as the step last added by Append, Join or Insert.
  TweenSequence Join(Tween tween) const;
  // At `atSeconds` from the start of the sequence, whatever is around it.
  TweenSequence Insert(float atSeconds, Tween tween) const;
  TweenSequence AppendCallback(std::function<void()> callback) const;
  TweenSequence InsertCallback(float atSeconds, std::function<void()> callback) const;
  // Lengthens the timeline by a pause.
  TweenSequence AppendInterval(float seconds) const;

  TweenSequence SetDelay(float seconds) const;
  TweenSequence SetUpdate(bool ignoreTimeScale) const;
  TweenSequence OnComplete(std::function<void()> callback) const;
  TweenSequence SetLink(Object* owner) const;
  // A sequence keeps time linearly: Insert times are where things happen.
  Tween SetEase(Ease) const = delete;

 private:
  friend class TweenSystem;
  TweenSequence(uint32_t slot, uint64_t id) : Tween(slot, id) {}
};

}  // namespace engine
