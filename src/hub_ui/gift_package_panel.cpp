/*
 * Toggles the popup by activating its own object; ButtonClose simply calls Hide.
 */
#include "hub_ui/gift_package_panel.h"

#include "engine/core/game_object.h"

void GiftPackagePanel::Show() { gameObject()->SetActive(true); }

void GiftPackagePanel::Hide() { gameObject()->SetActive(false); }

void GiftPackagePanel::ButtonClose() { Hide(); }
