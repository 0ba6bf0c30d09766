#pragma once
// The hub's tutorial guide: owns the dark mask over the whole screen and moves its hole from one
// button to the next as the tutorial's steps ask. Lives on a canvas of its own over the HUD.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace Rovanta {

class GuideHint;
class GuideUIList;

class GuideManagers : public engine::Component {
 public:
  // The tutorial stage in the preference store: 0 nothing done, 1 first car bought, 2 first
  // upgrade bought, 3 tutorial over.
  static constexpr const char* kStageKey = "GuideFinish";
  static constexpr int kStageFinished = 3;
  // Dimming of the mask while it points at a button (100 of 255).
  static constexpr float kDimAlpha = 0.39215687f;
  // Above every other canvas of the hub, so the mask covers the HUD and all of its panels.
  static constexpr int kSortingOrder = 100;

  // The guide of the hub scene, set when it is created.
  static inline engine::Ref<GuideManagers> m_Instance;

  // The mask panel, created on first use.
  engine::Ref<engine::GameObject> maskPrefabs;
  // The mask panel's image, whose colour sets the dimming.
  engine::Ref<engine::Image> m_imgColor;
  // The line and the pointing hand of the step, drawn over the mask; made with it.
  engine::Ref<GuideHint> hint;

  // Makes the guide for the scene being built: a root canvas "GuideManagers" carrying it.
  static GuideManagers* Create();
  // The stored stage, 0 when absent.
  static int Stage();

  // Moves the tutorial on: the mask (created on first use) dims when isHide is false and turns
  // clear but keeps blocking when it is true; a target moves the hole onto its image, none keeps
  // the last hole. Nothing at all happens once the tutorial is over. A step with a target shows
  // its line and a hand pointing there; one without hides them.
  void Next(const GuideUIList* target, bool isHide);

  void Awake() override;
  // A new player's first taps wait for the first step: the HUD points the guide at the car shop
  // only once its buttons have slid in, and until then the clear mask already takes every tap.
  void Start() override;
};

}  // namespace Rovanta
