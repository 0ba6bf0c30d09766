/*
 * Lays out the loading screen in code and hands it to the component that runs it. Build asks
 * AudioMgr for the loading music, then nests a full-screen panel, two captions and the bar under
 * one root canvas. The bar's slider is tied to its fill and then given to LoadingPanel, whose
 * Start begins the load and moves the slider, so nothing here tracks progress.
 */
#include "hub/loading_scene.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "hub/hub_loading_look.h"
#include "hub/loading_panel.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace Rovanta {

namespace {

// Creating the object with RectTransform as its transform type is what makes the downcast valid.
engine::RectTransform* CreateRect(const char* name, engine::Transform* parent) {
  return static_cast<engine::RectTransform*>(
      engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
}

// Fills the parent's rectangle.
void FillParent(engine::RectTransform* rect) {
  // With the anchors spanning the parent, a zero size delta gives exactly the parent's size: 800
  // by 56 for the bar's background.
  rect->SetAnchors(engine::Vector2(0.f), engine::Vector2(1.f));
  rect->SetSizeDelta(engine::Vector2(0.f));
  rect->SetAnchoredPosition(engine::Vector2(0.f));
}

}  // namespace

void LoadingScene::Build(engine::SceneBuild&) {
  AudioMgr::CreateForScene(AudioClipCatalog::kLoadingMusic);
  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");

  engine::RectTransform* panel = CreateRect("LoadingPanel", canvas->transform());
  FillParent(panel);
  panel->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Vector4(0.36f, 0.7f, 0.95f, 1.f));
  HubLoadingLook::Decorate(panel);

  engine::RectTransform* name = CreateRect("TxtTitle", panel);
  name->SetAnchoredPosition(engine::Vector2(0.f, 330.f));
  name->SetSizeDelta(engine::Vector2(1000.f, 240.f));
  HubLoadingLook::StyleTitle(name->gameObject()->AddComponent<engine::Text>(), "Rovanta", 180);

  engine::RectTransform* title = CreateRect("TxtLoading", panel);
  title->SetAnchoredPosition(engine::Vector2(0.f, -430.f));
  title->SetSizeDelta(engine::Vector2(600.f, 80.f));
  HubLoadingLook::StyleTitle(title->gameObject()->AddComponent<engine::Text>(), "Loading...", 56);

  // The bar: a dark track with a fill that spans the value's share of it.
  engine::RectTransform* bar = CreateRect("ProgressBar", panel);
  bar->SetAnchoredPosition(engine::Vector2(0.f, -520.f));
  bar->SetSizeDelta(engine::Vector2(800.f, 56.f));
  engine::RectTransform* background = CreateRect("Background", bar);
  FillParent(background);
  auto* track = background->gameObject()->AddComponent<engine::Image>();
  track->SetSprite("UI/Pill");
  track->SetColor(engine::Vector4(0.12f, 0.14f, 0.22f, 0.85f));
  engine::RectTransform* fillArea = CreateRect("Fill Area", bar);
  FillParent(fillArea);
  engine::RectTransform* fill = CreateRect("Fill", fillArea);
  auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
  fillImage->SetSprite("UI/Pill");
  fillImage->SetColor(engine::Vector4(1.f, 0.78f, 0.2f, 1.f));
  // The bar only shows progress: a tap on it must not move it.
  track->SetRaycastTarget(false);
  fillImage->SetRaycastTarget(false);
  auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
  // The slider stretches this rectangle by its value: LoadingPanel at 60 percent sets 0.6, so 480
  // of the 800 units are filled.
  slider->SetFillRect(fill);

  // LoadingPanel checks this reference before each write; left unset, the load would still run but
  // the bar would not move.
  panel->gameObject()->AddComponent<LoadingPanel>()->progressBar = slider;
}

}  // namespace Rovanta
