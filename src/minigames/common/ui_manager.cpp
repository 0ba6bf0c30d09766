/*
 * Both calls set the active flag at once, without a transition.
 */
#include "minigames/common/ui_manager.h"

#include "engine/core/game_object.h"

void UIManager::Show(bool direct) { gameObject()->SetActive(true); }

void UIManager::Hide(bool direct) { gameObject()->SetActive(false); }
