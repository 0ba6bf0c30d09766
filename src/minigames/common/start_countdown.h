#pragma once
// The 3-2-1-"GO!" countdown that opens the drift race, the ball race and the pick-up run. It
// lives on the panel and plays once per scene; the mini-game's start action runs at "GO!" + 1 s.
// Each number ticks and "GO!" lands with a sound, through an audio source on its own object
// (the game's clips by name; the player's sound switch mutes them with everything else).

#include <functional>

#include "engine/core/component.h"
#include "engine/tween/tween_sequence.h"
#include "engine/ui/text.h"

class StartCountdown : public engine::Component {
 public:
  // Seconds from the first "3" to the start action.
  static constexpr float kLength = 4.f;
  static constexpr const char* kTickClip = "Sounds/CountdownTick";
  static constexpr const char* kGoClip = "Sounds/CountdownGo";

  engine::Ref<engine::Text> countdownText;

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
