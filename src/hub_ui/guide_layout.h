#pragma once
// The tutorial's templates: the mask panel "RectGuidance_Panel" — a full-screen dark image drawn
// by the hole shader, with the hole and its click filter.

#include "engine/core/prefab.h"

namespace Rovanta {

class GuideLayout {
 public:
  static constexpr const char* kMaskPanelPath = "RectGuidance_Panel";
  // The shader the renderer draws the hole mask with.
  static constexpr const char* kMaskShader = "UI/RectGuidance";

  static engine::Prefab MaskPanel();
  // Registers the templates by resource path; one registered before (a richer one from the
  // renderer) is kept.
  static void RegisterPrefabs();
};

}  // namespace Rovanta
