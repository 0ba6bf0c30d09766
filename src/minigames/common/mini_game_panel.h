#pragma once
// What every mini-game panel shares, so that a game's panel adds only its own fields and rules:
// the fields of the usual layout (game anchor, top and tip anchors, start and return buttons, the
// level label), the start and return buttons wired to act once per showing, the return page's
// answer (the panel hears OnStay once, with the running time scale back, instead of polling the
// host each frame), the back key as the return button, the UI-touch flag in the scene, the
// design's delayed-call helper, and the one start and end flow of every game:
//
//   Ready --BeginCountdown--> Countdown --"GO!" + 1 s--> Playing --EndPlaying--> Ended
//     ^---------------------------- ResetPhase (a new race, table or run) ----------'
//
// (BeginPlaying goes from Ready straight to Playing, for a game without a countdown.) The flow
// owns the countdown: one per start, dropped with its start action by ResetPhase. Each change
// of phase leaves the touches that are down out of the game (InputGate::NewPhase). The games'
// own state enums keep their design names and follow the flow.

#include <functional>

#include "engine/core/component.h"
#include "minigames/common/delayed_action.h"
#include "minigames/common/ui_manager.h"

class StartCountdown;

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace minigames {

enum class GamePhase { Ready, Countdown, Playing, Ended };

class MiniGamePanel : public DelayedAction<UIManager> {
 public:
  engine::Ref<engine::GameObject> m_goGameAnchor;  // "GameAnchor"
  engine::Ref<engine::GameObject> m_TopAnchor;     // "GameAnchor/TopAnchor"
  engine::Ref<engine::GameObject> m_TipAnchor;     // "GameAnchor/TipAnchor"
  engine::Ref<engine::Button> m_goGameStart;       // "GameAnchor/ButtonStart"
  engine::Ref<engine::Button> m_goReturnMain;      // "GameAnchor/ButtonReturn"
  engine::Ref<engine::Text> m_txtGameLevel;        // "GameAnchor/TopAnchor/txtGameLevel"

  virtual void ButtonGameStart() {}
  virtual void ButtonReturnMain() {}

  GamePhase phase() const { return phase_; }
  // The countdown of the current start; nullptr before the start and after a reset.
  StartCountdown* countdown() const { return countdown_.get(); }

  // Derived panels that override these call them.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // The player chose to stay on the return page; the host has put the time scale back.
  virtual void OnStay() {}

  // Looks up the shared fields the scene left empty at their usual paths.
  void FindSharedFields();
  // Start and return buttons to ButtonGameStart and ButtonReturnMain, each acting once per
  // showing; wiring again (the panel set up anew) re-arms them.
  void WireSharedButtons();
  // "Level " + the run position with the hub, else + the game's own level.
  void ShowLevel(int ownLevel);

  // Ready -> Countdown: the 3-2-1-"GO!" plays on `text`; at its end the phase is Playing and
  // `go` runs. False (and nothing starts) outside Ready or without a text.
  bool BeginCountdown(engine::Text* text, std::function<void()> go);
  // Ready -> Playing at once.
  bool BeginPlaying();
  // -> Ended (from any phase but Ready): the game is decided.
  void EndPlaying();
  // -> Ready: a running countdown stops and its start action never comes.
  void ResetPhase();

 private:
  void SetPhase(GamePhase phase);

  GamePhase phase_ = GamePhase::Ready;
  engine::Ref<StartCountdown> countdown_;
};

// The panel of a race (drift, pick-up, ball race): the shared fields and the race's own — the
// rank, the road bar the progress markers run along, and the countdown text.
class RacePanel : public MiniGamePanel {
 public:
  engine::Ref<engine::Text> m_txtPlayerRank;          // "GameAnchor/TopAnchor/txtPlayerRank"
  engine::Ref<engine::RectTransform> m_rtImgRoadRtm;  // "GameAnchor/TopAnchor/ImgRoadRtm"
  engine::Ref<engine::RectTransform> txtTimerTrm;     // "GameAnchor/TxtTimer"
  engine::Ref<engine::Text> txtTimer;
  float imgRoadwWidth = 0.f;  // the road bar's width, set by the panel from its layout
  bool isFirst = false;       // the start was pressed

 protected:
  // The shared fields and the race's.
  void FindRaceFields();
};

}  // namespace minigames
