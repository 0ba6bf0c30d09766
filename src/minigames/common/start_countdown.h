#pragma once
// The 3-2-1-"GO!" countdown that opens the drift race, the ball race and the pick-up run. It
// lives on the panel and plays once per scene; the mini-game's start action runs at "GO!" + 1 s.

#include <functional>

#include "engine/core/component.h"
#include "engine/tween/tween_sequence.h"
#include "engine/ui/text.h"

class StartCountdown : public engine::Component {
 public:
  // Seconds from the first "3" to the start action.
  static constexpr float kLength = 4.f;

  engine::Ref<engine::Text> countdownText;
  // Called as each step shows ("3", "2", "1", "GO!"): where a game plays its tick sounds.
  std::function<void(const char* step)> onStep;

  // Plays the countdown on countdownText and calls startAction at its end. A second call in
  // the same scene, or a call without a text, does nothing and answers false.
  bool Play(std::function<void()> startAction);
  bool played() const { return played_; }
  // A game that sets itself up again without a new scene: stops a running countdown (its start
  // action never comes) and lets Play run once more.
  void Rearm();

 private:
  bool played_ = false;
  engine::TweenSequence sequence_;
};
