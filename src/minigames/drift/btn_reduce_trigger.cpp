/*
 * Start shows the ready look and hides the used one; each trigger call then flips both, going by
 * whether the ready look is active.
 */
#include "minigames/drift/btn_reduce_trigger.h"

#include "engine/core/game_object.h"

void BtnReduceTrigger::Start() {
  if (m_goAddSpeed) m_goAddSpeed->SetActive(true);
  if (m_goReduceSpeed) m_goReduceSpeed->SetActive(false);
}

void BtnReduceTrigger::OnTriggerBtnReduce() {
  engine::GameObject* ready = m_goAddSpeed;
  engine::GameObject* used = m_goReduceSpeed;
  const bool readyShown = ready && ready->activeSelf();
  if (ready) ready->SetActive(!readyShown);
  if (used) used->SetActive(readyShown);
}
