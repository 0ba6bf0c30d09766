#include "app/ui_sandbox_scene.h"

#include <string>

#include "app/ui_sandbox_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// A UI element centred at `center` (canvas units from the lower-left) with the given size.
GameObject* Element(const std::string& name, engine::Transform* parent, Vector2 center,
                    Vector2 size) {
  GameObject* o = GameObject::Create<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(o->transform());
  rt->SetAnchors(Vector2(0.f), Vector2(0.f));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return o;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 center,
                    Vector2 size, const std::string& text, int fontSize) {
  auto* label = Element(name, parent, center, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 center,
                           const std::string& caption, const engine::Vector4& colour) {
  GameObject* o = Element(name, parent, center, {420, 160});
  o->AddComponent<engine::Image>()->SetColor(colour);
  auto* button = o->AddComponent<engine::Button>();
  // The caption fills the button and takes no hits: taps reach the button.
  Label("Label", o->transform(), {210, 80}, {420, 160}, caption, 64)
      ->SetColor(engine::Color::White());
  return button;
}

}  // namespace

void UiSandboxScene::Build(engine::SceneBuild& build) {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  engine::Transform* root = canvas->transform();

  GameObject* background = GameObject::Create<RectTransform>("Background", root);
  auto* bgRect = static_cast<RectTransform*>(background->transform());
  bgRect->SetAnchors(Vector2(0.f), Vector2(1.f));
  bgRect->SetSizeDelta(Vector2(0.f));
  auto* bg = background->AddComponent<engine::Image>();
  bg->SetColor(engine::Color::Rgba255(30, 34, 48));
  bg->SetRaycastTarget(false);

  Label("Title", root, {540, 1750}, {1000, 120}, "UI sandbox", 72);
  auto* counter = Label("Counter", root, {540, 1400}, {1000, 140}, "", 96);
  auto* add = MakeButton("BtnAdd", root, {540, 1100}, "Add", engine::Color::Rgba255(40, 150, 90));
  auto* reset =
      MakeButton("BtnReset", root, {540, 800}, "Reset", engine::Color::Rgba255(170, 60, 60));

  // Drawn after the buttons, so it takes the taps aimed at the raise button while shown.
  GameObject* cover = Element("Cover", root, {540, 1100}, {520, 240});
  cover->AddComponent<engine::Image>()->SetColor(engine::Color::Rgba255(0, 0, 0, 160));
  cover->SetActive(false);

  auto* panel = canvas->gameObject()->AddComponent<UiSandboxPanel>();
  panel->counterText = counter;
  panel->addButton = add;
  panel->resetButton = reset;
  panel->cover = cover;
  (void)build;
}

}  // namespace app
