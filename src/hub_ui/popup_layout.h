#pragma once
// Builds the result popup, the offline-income panel and the roulette from their layout files
// on the 1080 x 1920 canvas, and wires each controller's fields and buttons to the elements.

#include <string_view>

#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace Rovanta {

class RouletteCtrl;
class UIOfflineCtrl;

class PopupLayout {
 public:
  static constexpr const char* kResultPrefab = "Prefabs/UI/PanResult";
  // Layout files under the asset folder (an absolute path is taken as it stands).
  static constexpr const char* kResultLayout = "layouts/result_popup.json";
  static constexpr const char* kOfflineLayout = "layouts/offline_panel.json";
  static constexpr const char* kRouletteLayout = "layouts/roulette_panel.json";
  // The result popup has a canvas of its own, drawn over every mini-game's panels.
  static constexpr int kResultSortingOrder = 100;

  // Registers the result popup's template at kResultPrefab; the app driver instantiates it by
  // that path from any mini-game. The layout file is read here, once.
  static void RegisterPrefabs();
  // The result popup's template: a canvas root carrying the UIResultCtrl, its four pages
  // inactive. A missing or broken layout file gives a popup without pages (and log lines).
  static engine::Prefab ResultPrefab(std::string_view layoutFile = kResultLayout);

  // The hub's panels, stretched over `parent` (the HUD canvas) and inactive until the HUD shows
  // them. Never nullptr: a broken layout file gives a bare panel (and log lines).
  static UIOfflineCtrl* BuildOfflinePanel(engine::Transform* parent,
                                          std::string_view layoutFile = kOfflineLayout);
  static RouletteCtrl* BuildRoulettePanel(engine::Transform* parent,
                                          std::string_view layoutFile = kRouletteLayout);
};

}  // namespace Rovanta
