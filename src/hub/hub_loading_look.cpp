/*
 * Builds the loading backdrop from flat tinted pictures and dresses its titles. Decorate stacks
 * the pieces through Band from back to front, so the order of its calls decides what covers what.
 * StyleTitle works on a text made elsewhere and needs no backdrop.
 */
#include "hub/hub_loading_look.h"

#include "engine/core/game_object.h"
#include "engine/ui/outline.h"
#include "engine/ui/shadow.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Rovanta {

namespace {

using engine::Vector2;
using engine::Vector4;

// A picture anchored to the bottom edge's middle, centred `y` above it.
engine::Image* Band(const char* name, engine::RectTransform* parent, float y, Vector2 size,
                    const char* sprite, Vector4 color) {
  auto* rect = static_cast<engine::RectTransform*>(
      engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
  // Equal anchors keep the size fixed, whatever the panel's width.
  rect->SetAnchors(Vector2(0.5f, 0.f), Vector2(0.5f, 0.f));
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(Vector2(0.f, y));
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

void HubLoadingLook::Decorate(engine::RectTransform* panel) {
  // Sun rays behind the title, then hills, grass, the road and its kerb.
  Band("Rays", panel, 1290.f, {1500.f, 1500.f}, "UI/Rays", Vector4(1.f, 0.97f, 0.8f, 0.25f));
  Band("HillBack", panel, 700.f, {1900.f, 700.f}, "UI/Circle", Vector4(0.36f, 0.72f, 0.3f, 1.f));
  Band("HillFront", panel, 520.f, {1500.f, 560.f}, "UI/Circle", Vector4(0.46f, 0.8f, 0.33f, 1.f));
  // Shares HillFront's colour, so the hill's lower part, from 240 up to 610, melts into it with no
  // edge.
  Band("Grass", panel, 300.f, {1200.f, 620.f}, "UI/White", Vector4(0.46f, 0.8f, 0.33f, 1.f));
  Band("Kerb", panel, 262.f, {1200.f, 30.f}, "UI/Checker", Vector4(0.9f, 0.2f, 0.18f, 1.f));
  // Reaches from 90 to 250 and so covers the kerb's lowest 3 units (247 to 277), leaving no gap.
  Band("Road", panel, 170.f, {1200.f, 160.f}, "UI/White", Vector4(0.4f, 0.42f, 0.46f, 1.f));
  Band("StartLine", panel, 170.f, {120.f, 160.f}, "UI/Checker", Vector4(1.f));
}

// Call once per text, as each call adds another Outline and Shadow.
void HubLoadingLook::StyleTitle(engine::Text* text, const std::string& value, int fontSize) {
  text->SetText(value);
  text->SetFontSize(fontSize);
  text->SetColor(Vector4(1.f));
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  // Both effects grow with the lettering: size 70 gives an outline of 5 and a shadow 10 below.
  const float d = fontSize / 14.f;
  auto* outline = text->gameObject()->AddComponent<engine::Outline>();
  outline->effectColor = Vector4(0.12f, 0.16f, 0.32f, 1.f);
  outline->effectDistance = Vector2(d, -d);
  auto* shadow = text->gameObject()->AddComponent<engine::Shadow>();
  shadow->effectColor = Vector4(0.f, 0.f, 0.f, 0.3f);
  shadow->effectDistance = Vector2(0.f, -2.f * d);
}

}  // namespace Rovanta
