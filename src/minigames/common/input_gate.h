#pragma once
// The one way a mini-game reads the player's pointer. A touch belongs to the phase of the game
// and to the layer it began in: a touch that went down on the panel, before the game's latest
// change of phase (a thumb held through the countdown), or within a short moment after a page
// closed (the second tap of a double tap on a page's button) never steers the game; it counts
// again once lifted and put down anew. Mouse button 0 stands for the first touch where no touch
// screen is present, so games read touches only.
//
// The gate also hands the back key to BackKey at the start of each frame.
//
// The gate tracks every touch from the frame it begins (it runs right after the engine's input
// state is rebuilt); a touch it did not see begin is not the game's.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace minigames {

// Marks a UI element that is part of the play field (a full-screen drag area): a press on it is
// game input, not a press on the panel.
class PlayField : public engine::Component {};

class InputGate : public engine::EngineSystem {
 public:
  // Seconds of real time after a page closed in which a new touch is dropped.
  static constexpr double kAfterPageSeconds = 0.25;

  // The current engine's gate, made (and following the input from then on) on first use.
  static InputGate& Get();

  // ---- What the game reads.
  // A touch of the game went down this frame.
  static bool Down();
  // A touch of the game is on the screen (lifted ones of this frame excluded).
  static bool Held();
  // A touch of the game ended or was canceled this frame.
  static bool Up();
  // Touches on the screen, the game's or not (lifted ones of this frame included).
  static int TouchCount();
  // The first touch of this frame, when it is the game's.
  static bool FirstTouch(engine::Touch& out);
  // Where the game's first touch is, else where the pointer last was (screen pixels).
  static engine::Vector2 Position();

  // ---- For the panels' buttons.
  // The press that is now ending began within kAfterPageSeconds after a page closed: its click
  // belongs to the page that is gone.
  static bool PressDropped();

  // ---- What moves the gate.
  // The game changed phase (the countdown began, "GO!", the end): touches down now are left out.
  static void NewPhase();
  // A page closed (or a page's button acted): touches down now are left out, and so is a touch
  // that begins within kAfterPageSeconds.
  static void PageClosed();

  InputGate();
  void BeginFrame() override;

 private:
  struct Tracked {
    int fingerId = -1;
    engine::Touch touch;
    bool game = false;      // the touch steers the game
    bool dropped = false;   // it began right after a page closed
    bool seen = false;      // still on the screen in this frame
    uint64_t beganFrame = 0;
  };
  const Tracked* FirstTracked() const;
  bool OverPanel(engine::Vector2 position) const;

  std::vector<Tracked> touches_;
  double pageClosedAt_ = -1e9;
  engine::Vector2 lastPosition_{0.f};
};

}  // namespace minigames
