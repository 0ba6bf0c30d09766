/*
 * Builds the panel from a few nested helpers. Element and Stretched create the rectangles, Picture
 * and Label put an image or an outlined text on an Element, and ButtonObject combines these into a
 * button. Build stretches a root and an anchor over the canvas, then fills the anchor with the
 * time and level group, the hint group and the two buttons. Positions count from the lower-left
 * corner of the direct parent, so moving a group moves all that lies in it.
 */
#include "minigames/match3d/match_panel_layout.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/outline.h"
#include "engine/render/shadow.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/match3d/ui_match3d.h"

namespace Match3D {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector4;

const Vector4 kInk(0.18f, 0.1f, 0.22f, 1.f);
const Vector4 kPanelTint(0.1f, 0.12f, 0.2f, 0.55f);
const Vector4 kStartColour(1.f, 0.5f, 0.12f, 1.f);
const Vector4 kReturnColour(0.95f, 0.35f, 0.4f, 1.f);

// The cast is unchecked, so it holds only for objects created with a RectTransform, as Element and
// Stretched do.
RectTransform* Rect(GameObject* o) { return static_cast<RectTransform*>(o->transform()); }

// An element placed by its centre in canvas units from the parent's lower-left corner.
GameObject* Element(const std::string& name, engine::Transform* parent, Vector2 centre,
                    Vector2 size) {
  GameObject* o = GameObject::Create<RectTransform>(name, parent);
  RectTransform* rect = Rect(o);
  // With both anchors on one corner the size delta is the full size, and the element keeps it
  // whatever size the parent has.
  rect->SetAnchors(Vector2(0.f), Vector2(0.f));
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(centre);
  return o;
}

// An element that fills its parent.
GameObject* Stretched(const std::string& name, engine::Transform* parent) {
  GameObject* o = GameObject::Create<RectTransform>(name, parent);
  RectTransform* rect = Rect(o);
  // Anchors on opposite corners make the size delta a difference from the parent's size, so zero
  // means an exact fit that follows the parent.
  rect->SetAnchors(Vector2(0.f), Vector2(1.f));
  rect->SetSizeDelta(Vector2(0.f));
  rect->SetAnchoredPosition(Vector2(0.f));
  return o;
}

// Pictures that only decorate let taps through to the table.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vector2 centre,
                       Vector2 size, const std::string& sprite, Vector4 colour = Vector4(1.f),
                       bool takesHits = false) {
  auto* image = Element(name, parent, centre, size)->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(colour);
  image->SetRaycastTarget(takesHits);
  return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 centre,
                    Vector2 size, const std::string& text, int fontSize,
                    Vector4 colour = Vector4(1.f)) {
  GameObject* o = Element(name, parent, centre, size);
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(colour);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetBold(true);
  auto* outline = o->AddComponent<engine::Outline>();
  outline->effectColor = kInk;
  outline->effectDistance = Vector2(4.f, -4.f);
  return label;
}

// A glossy button with a drop shadow, an icon and an optional caption beside it.
GameObject* ButtonObject(const std::string& name, engine::Transform* parent, Vector2 centre,
                         Vector2 size, Vector4 colour, const std::string& icon,
                         const std::string& caption) {
  // The body must take hits for the button to be pressed; the icon on it does not.
  engine::Image* body = Picture(name, parent, centre, size, "UI/Button", colour, true);
  auto* shadow = body->gameObject()->AddComponent<engine::Shadow>();
  shadow->effectColor = Vector4(0.f, 0.f, 0.f, 0.25f);
  shadow->effectDistance = Vector2(0.f, -10.f);
  body->gameObject()->AddComponent<engine::Button>();
  engine::Transform* t = body->transform();
  // Without a caption the icon sits in the middle and is a little larger: a 140 by 140 button gets
  // one of 86.8 at x 70. With a caption it is centred in a square at the left end: a 520 by 170
  // button gets one of 93.5 at x 85.
  const float iconSize = std::min(size.x, size.y) * (caption.empty() ? 0.62f : 0.55f);
  const float iconX = caption.empty() ? 0.5f * size.x : 0.5f * size.y;
  Picture("Icon", t, {iconX, 0.53f * size.y}, Vector2(iconSize), icon);
  if (!caption.empty()) {
    // The caption takes the width right of the icon's square, moved 10 units left. At 520 by 170
    // it is 350 wide around x 335, so from 160 to 510, clear of the icon, which ends near 132. A
    // button with a caption has to be wider than it is high, or no width is left.
    Label("Text", t, {0.5f * (size.x + size.y) - 10.f, 0.52f * size.y}, {size.x - size.y, size.y},
          caption, 68);
  }
  return body->gameObject();
}

void BuildTopAnchor(engine::Transform* anchor) {
  engine::Transform* top =
      Element("TopAnchor", anchor, {540.f, 1750.f}, {600.f, 260.f})->transform();
  // The group's lower-left corner lies at (240, 1620) on the anchor, so the time at (300, 170)
  // ends up at (540, 1790).
  Picture("TimeBg", top, {300.f, 170.f}, {380.f, 130.f}, "UI/Pill", kPanelTint);
  Label("txtGameTime", top, {300.f, 170.f}, {360.f, 120.f}, "00:00", 88);
  Picture("LevelBg", top, {300.f, 50.f}, {280.f, 78.f}, "UI/Pill", kPanelTint);
  Label("txtGameLevel", top, {300.f, 50.f}, {270.f, 70.f}, MatchPanelLayout::kStandaloneTitle, 46,
        Vector4(1.f, 0.86f, 0.3f, 1.f));
}

void BuildTipAnchor(engine::Transform* anchor) {
  // Over the tray at the foot of the screen.
  engine::Transform* tip =
      Element("TipAnchor", anchor, {540.f, 430.f}, {900.f, 240.f})->transform();
  Picture("Bubble", tip, {450.f, 150.f}, {900.f, 120.f}, "UI/RoundRect",
          Vector4(1.f, 1.f, 1.f, 0.94f));
  auto* hint =
      Label("txtTip", tip, {450.f, 150.f}, {860.f, 100.f}, MatchPanelLayout::kHint, 44, kInk);
  // Label gives every text an outline in kInk, which is also this hint's own colour and would
  // thicken its letters on the pale bubble. Zero alpha hides it.
  hint->gameObject()->GetComponent<engine::Outline>()->effectColor = Vector4(1.f, 1.f, 1.f, 0.f);
  // The bubble's lower edge is at 90 and the arrow reaches up to 85, so the two stay just apart.
  Picture("Arrow", tip, {450.f, 40.f}, {90.f, 90.f}, "Icons/ArrowDown");
}

}  // namespace

UIMatch3D* MatchPanelLayout::Build(engine::Transform* canvas) {
  GameObject* panel = Stretched("UIMatch3D", canvas);
  engine::Transform* anchor = Stretched("GameAnchor", panel->transform())->transform();
  BuildTopAnchor(anchor);
  BuildTipAnchor(anchor);
  ButtonObject("ButtonStart", anchor, {540.f, 900.f}, {520.f, 170.f}, kStartColour, "Icons/Play",
               "START");
  ButtonObject("ButtonReturn", anchor, {110.f, 1800.f}, {140.f, 140.f}, kReturnColour,
               "Icons/Close", "");
  // The component comes last, when all the children it looks up by path are in place.
  return panel->AddComponent<UIMatch3D>();
}

}  // namespace Match3D
