#pragma once
// A player's hand on the real hub: opens the HUD's panels, presses the buy and upgrade buttons
// of the rows and takes the offline income, through the panels' own button handlers. Every
// press costs the frames a tap costs (the press frame, then the release frame in which the
// button acts), so a run of the hand keeps step with the same taps in a scenario.

#include <functional>
#include <string>

#include "hub_ui/item_type.h"

namespace balance {

class HubHand {
 public:
  // `frame` runs one frame of the game.
  explicit HubHand(std::function<void()> frame) : frame_(std::move(frame)) {}

  void Frames(int n);
  // A tap: one frame with the finger down, the button's handler, one frame with it up.
  void Tap(const std::function<void()>& click);

  // The car shop: open it, press the car's buy button, wait for the purchase, close it. False
  // when the shop has no such row (the purchase itself may still fail for want of gold).
  bool BuyCar(int carID);
  // The upgrade panel of `kind`: open it, press the car's upgrade button, close it.
  bool Upgrade(Rovanta::ItemType kind, int carID);
  // The upgrade panel of `kind`: open it, press upgrade-all, let it run `frames`, close it.
  bool UpgradeAll(Rovanta::ItemType kind, int frames);
  // Takes the gold of the offline panel when it shows; the gold taken, "" when none showed.
  std::string TakeOffline();
  // Takes every paced free offer that is free now, as an attentive player does: each gold pack
  // of the coin shop, a roulette spin (waiting for the wheel to stop) and the two boosts of the
  // left column. The number of offers taken.
  int TakeFreeRewards();

  // Frames the car shop's purchase waits after the tap (its press animation lasts 0.2 s).
  static constexpr int kPurchaseFrames = 18;

 private:
  std::function<void()> frame_;
};

}  // namespace balance
