/*
 * Steers a full-screen mask with one hole from step to step of the tutorial, guided by the stage
 * number in the player preferences. Awake registers the mask template, so it has to run before
 * Next instantiates that template by path. The mask, its image and the hint are set up together on
 * the first successful Next; later calls recolour the mask, move the hole and swap the hint.
 */
#include "hub_ui/guide_managers.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "hub_ui/guide_hint.h"
#include "hub_ui/guide_layout.h"
#include "hub_ui/guide_ui_list.h"
#include "hub_ui/rect_guidance.h"

namespace Rovanta {

GuideManagers* GuideManagers::Create() {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("GuideManagers", kSortingOrder);
  return canvas ? canvas->gameObject()->AddComponent<GuideManagers>() : nullptr;
}

int GuideManagers::Stage() { return engine::PlayerPrefs::GetInt(kStageKey, 0); }

void GuideManagers::Awake() {
  m_Instance = this;
  GuideLayout::RegisterPrefabs();
}

void GuideManagers::Start() {
  if (Stage() <= 0 && !maskPrefabs) Next(nullptr, true);
}

void GuideManagers::Next(const GuideUIList* target, bool isHide) {
  if (Stage() >= kStageFinished) return;

  // Tested on every call, so a failed instantiation is tried again by the next step.
  if (!maskPrefabs) {
    maskPrefabs = engine::InstantiatePath(GuideLayout::kMaskPanelPath, transform());
    engine::GameObject* mask = maskPrefabs;
    if (!mask) {
      engine::LogError("GuideManagers: no mask template at '{}'", GuideLayout::kMaskPanelPath);
      return;
    }
    m_imgColor = mask->GetComponent<engine::Image>();
    // After the mask: drawn over it.
    hint = GuideHint::Create(transform());
  }
  if (engine::Image* image = m_imgColor) {
    image->SetColor(engine::Vector4(0.f, 0.f, 0.f, isHide ? 0.f : kDimAlpha));
  }

  if (!target) {
    if (GuideHint* words = hint) words->Hide();
    return;
  }
  engine::GameObject* go = target->go;
  engine::Image* targetImage = go ? go->GetComponent<engine::Image>() : nullptr;
  if (!targetImage) {
    // A step that names a missing button keeps the last hole: the player can still go on there.
    engine::LogWarning("GuideManagers: target '{}' has no image; the hole stays",
                       go ? go->name() : std::string("(gone)"));
    // The previous hint stays too, matching the hole it belongs to.
    return;
  }
  engine::GameObject* mask = maskPrefabs;
  if (auto* hole = mask->GetComponent<RectGuidance>()) hole->Init(targetImage);
  // Stage and object name together choose the line, so the names of target objects matter here.
  if (GuideHint* words = hint; words && targetImage->rectTransform()) {
    words->Show(*targetImage->rectTransform(), words->Line(Stage(), go->name()));
  }
}

}  // namespace Rovanta
