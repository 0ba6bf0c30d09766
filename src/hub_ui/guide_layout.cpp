#include "hub_ui/guide_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_prefab.h"
#include "hub_ui/guidance_event_penetrate.h"
#include "hub_ui/rect_guidance.h"

namespace Rovanta {

engine::Prefab GuideLayout::MaskPanel() {
  return engine::UiPrefab::Make(kMaskPanelPath, [](engine::GameObject& root) {
    // Stretched over its parent, which covers the screen: the mask dims and blocks everything.
    auto* rect = static_cast<engine::RectTransform*>(root.transform());
    rect->SetAnchors(engine::Vector2(0.f), engine::Vector2(1.f));
    rect->SetPivot(engine::Vector2(0.5f));
    rect->SetSizeDelta(engine::Vector2(0.f));
    rect->SetAnchoredPosition(engine::Vector2(0.f));

    auto* image = root.AddComponent<engine::Image>();
    // Fully clear until the guide first sets its dimming; it takes clicks even then.
    image->SetColor(engine::Color::Clear());
    image->SetRaycastTarget(true);
    image->material().SetShader(kMaskShader);
    image->material().SetVector(RectGuidance::kCenter, engine::Vector4(0.f));
    image->material().SetFloat(RectGuidance::kSliderX, 0.f);
    image->material().SetFloat(RectGuidance::kSliderY, 0.f);

    root.AddComponent<GuidanceEventPenetrate>();
    root.AddComponent<RectGuidance>();
  });
}

void GuideLayout::RegisterPrefabs() {
  if (!engine::PrefabRegistry::Contains(kMaskPanelPath)) {
    engine::PrefabRegistry::Register(kMaskPanelPath, MaskPanel());
  }
}

}  // namespace Rovanta
