/*
 * Each frame the pacer's remaining seconds are compared with what the button, the wait text and
 * the ready-only element show, and only what differs is written. Add binds the pieces once; an
 * owner whose busy callback returns true takes over and paints through ShowBusy instead.
 */
#include "hub_ui/reward_countdown.h"

#include "engine/core/transform.h"

namespace Rovanta {

RewardCountdown* RewardCountdown::Add(engine::GameObject* holder, engine::GameObject* button,
                                      RewardOffer offer, engine::GameObject* readyOnly) {
  if (!holder || !button) return nullptr;
  auto* look = holder->AddComponent<RewardCountdown>();
  look->offer = offer;
  look->button = button->GetComponent<engine::Button>();
  // A button without this child still works: txtWait stays empty and both look methods skip the
  // text.
  if (engine::Transform* wait = button->transform()->Find("TxtWait")) {
    look->txtWait = wait->gameObject()->GetComponent<engine::Text>();
  }
  look->readyOnly = readyOnly;
  return look;
}

std::string RewardCountdown::WaitText(int seconds) {
  return "Free in " + RewardPacer::CountdownText(seconds);
}

void RewardCountdown::Update() { Refresh(); }

void RewardCountdown::ShowBusy(const std::string& text) {
  if (button && button->interactable()) button->SetInteractable(false);
  if (readyOnly && readyOnly->activeSelf()) readyOnly->SetActive(false);
  if (!txtWait) return;
  if (!txtWait->gameObject()->activeSelf()) txtWait->gameObject()->SetActive(true);
  if (txtWait->text() != text) txtWait->SetText(text);
}

void RewardCountdown::Refresh() {
  // Without this return the next frame would overwrite what ShowBusy has set.
  if (busy && busy()) return;
  const int left = RewardPacer::SecondsLeft(offer);
  const bool resting = left > 0;
  // Equal flags mean a wrong state: with 30 s left resting is true, so a button still taking taps
  // is switched off.
  if (button && button->interactable() == resting) button->SetInteractable(!resting);
  if (txtWait) {
    if (txtWait->gameObject()->activeSelf() != resting) txtWait->gameObject()->SetActive(resting);
    if (resting) {
      std::string text = WaitText(left);
      if (txtWait->text() != text) txtWait->SetText(std::move(text));
    }
  }
  if (readyOnly && readyOnly->activeSelf() == resting) readyOnly->SetActive(!resting);
}

}  // namespace Rovanta
