#pragma once
// The one seam between a mini-game and whoever started it. A mini-game never reaches into the
// hub: it asks its host whether there is a hub, which level and run position to play, reports
// its end, and opens the return page and learns the player's answer (the pointer comes through
// the kit's InputGate). The hub installs its host while its app driver lives; without it (a scene started on its
// own, a test without the hub) the standalone host answers, and each mini-game keeps its own level
// and restarts itself.
//
// The host owns the pause of the return page: opening it remembers the running time scale and
// freezes the game; when the player chooses to stay, TakeStay() puts that same time scale back.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "minigames/common/pop_up_type.h"

namespace engine {
class Component;
}

namespace minigames {

class MiniGameHost {
 public:
  virtual ~MiniGameHost() = default;

  // The live host: the hub's while it is installed and alive, otherwise the standalone one.
  static MiniGameHost& Get();
  // The hub's host lives as long as `owner`; installing another replaces it.
  static void InstallHub(engine::Component* owner, MiniGameHost* host);
  static void UninstallHub(const engine::Component* owner);

  // True when a run of the hub's rotation started this game.
  virtual bool HasHub() const = 0;
  // The level of the run (⌈position ÷ 5⌉); 0 without the hub.
  virtual int Level() const = 0;
  // The run position shown on the panel as "Level " + position; 0 without the hub.
  virtual int RunPosition() const = 0;

  // A new game starts (a fresh table, a new race): its end may be reported again.
  void BeginGame() { endReported_ = false; }
  // The game is over: the time scale returns to 1 and, with the hub, the result popup opens on
  // the win or loss page. Only the first report of a game counts. Answers whether the hub took
  // it; false means the mini-game restarts itself (standalone) or it was a second report.
  bool ReportEnd(bool win);
  bool endReported() const { return endReported_; }
  // Who sounds the win or the loss: the result popup when the hub is there, otherwise the
  // game's own page. Never both, so the end is heard once.
  bool GameSoundsEnd() const { return !HasHub(); }

  // The return button: with the hub the game freezes (time scale 0, remembering the scale that
  // ran) and the return page opens; answers false without the hub, where the mini-game leaves or
  // rebuilds itself as its rules say.
  bool OpenReturnPage();
  // Called every frame by the running game: true once when the player chose to stay on the
  // return page, after the host has put the remembered time scale back.
  bool TakeStay();

  // Leaves the mini-game for the hub without pay: through the loading scene with the hub, at
  // once without it.
  virtual void LeaveToHub() = 0;

  // ---- What a game shows of the player's garage and asks of the ads.
  // The model number of the player's best owned car; 0 when there is no player data (the game
  // then drives its first car).
  virtual int BestCarModel() const;
  // The body type (1 to 4) the car table gives model `model`.
  virtual int BodyTypeOfModel(int model) const;
  // The model numbers of the car table's rows, in row order; empty without the tables.
  virtual std::vector<int> TableCarModels() const;
  // Asks for the rewarded video `adId`; `onReward` hears the granted id (once). False when no
  // ads bridge is there: nothing will answer.
  virtual bool ShowRewardedVideo(const std::string& adId,
                                 std::function<void(const std::string&)> onReward);

 protected:
  virtual void ShowResult(Rovanta::PopUpType type) = 0;
  // True (and cleared) when the return page reported that the player stays.
  virtual bool ConsumeStayAnswer() = 0;

 private:
  bool endReported_ = false;
  float runningTimeScale_ = 1.f;
};

}  // namespace minigames
