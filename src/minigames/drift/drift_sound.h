#pragma once
// The drift race's sounds by event, played through the mini-game scenes' sound entry when the
// scene has one (and the stored sound setting is on); silent otherwise.

class DriftSound {
 public:
  enum class Event { CountdownTick, Go, Squeal, Crash, Boost, Shove, Win, Loss };
  static void Play(Event event);
};
