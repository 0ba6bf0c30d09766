#pragma once
// A handle to one running tween. It is small and cheap to copy, and safe to keep and use after
// the tween has finished, been killed or lost its target: it then tests false and ignores calls.

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenSystem;
struct TweenRecord;

// Tweens are made by the shortcuts of "engine/tween/transform_tweens.h" (DOScale, DOLocalMoveY,
// DOLocalRotate, DORotateRelative, ...) and by DOTween::To; the setters below return the handle
// so they chain: DOScale(t, 1.1f, 0.2f).SetEase(Ease::OutSine).OnComplete([] { ... }).
//
// A tween runs from the frame after it is made, on scaled time, and reads its start value when
// it starts (after its delay), so a tween appended to a sequence starts from wherever the
// previous steps left the property. Tweens on one target overlap freely: none kills another.
class Tween {
 public:
  Tween() = default;

  // True until the tween completes, is killed, or its target (or link) is destroyed.
  bool IsActive() const;
  // Active and not paused (a tween inside a sequence plays while the sequence plays).
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  // Easing curve; the default is Ease::OutQuad.
  Tween SetEase(Ease ease) const;
  // Seconds of waiting before the tween starts. Set it before adding the tween to a sequence.
  Tween SetDelay(float seconds) const;
  // true: run on unscaled (real) time, so time scale 0 does not freeze the tween.
  Tween SetUpdate(bool ignoreTimeScale) const;
  // Called once when the tween reaches its end (or is killed with complete = true); never when
  // it is killed plainly or dies with its target.
  Tween OnComplete(std::function<void()> callback) const;
  // Also end the tween, without completing it, when `owner` is destroyed (besides its target).
  Tween SetLink(Object* owner) const;

  // Stops the tween. complete = true first jumps it to its end and runs OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  // Top-level tweens and sequences only: a tween inside a sequence follows the sequence.
  void Pause() const;
  void Play() const;

  // Seconds from start to end, without the delay (a sequence: its timeline's length).
  float Duration() const;

  bool operator==(const Tween& other) const { return id_ == other.id_; }

 protected:
  friend class TweenSystem;
  Tween(uint32_t slot, uint64_t id) : slot_(slot), id_(id) {}
  TweenRecord* Find() const;

  uint32_t slot_ = 0;
  uint64_t id_ = 0;  // 0: never made
};

}  // namespace engine
