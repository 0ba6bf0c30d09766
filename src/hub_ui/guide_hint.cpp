#include "hub_ui/guide_hint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace Rovanta {

namespace {

using engine::RectTransform;
using engine::Vector2;

// Anchored at the canvas's lower-left corner: positions below are canvas units from there.
void PlaceAt(RectTransform& rect, Vector2 centre) {
  rect.SetAnchors(Vector2(0.f), Vector2(0.f));
  rect.SetPivot(Vector2(0.5f));
  rect.SetAnchoredPosition(centre);
}

// The list a panel's target belongs to: the scroll view the target lies in (a row's button), or
// the one beside it (the panel's close button). The tutorial's words keep clear of it: under them
// would be the row just bought and the next row's price.
const RectTransform* ListOf(const RectTransform& target) {
  for (const engine::Transform* t = &target; t; t = t->parent()) {
    if (t->gameObject()->name() == "ScrollView") return dynamic_cast<const RectTransform*>(t);
  }
  if (const engine::Transform* parent = target.parent()) {
    if (const engine::Transform* list = parent->Find("ScrollView")) {
      return dynamic_cast<const RectTransform*>(list);
    }
  }
  return nullptr;
}

// Keeps a part of half-size half within the margins. With an extent of 1000 and a half of 150 the
// centre may lie from 174 to 826, so 100 becomes 174. A half of 500 gives 524 and 476, limits
// std::clamp must not get in that order, so the part is centred at 500 instead.
float ClampCentre(float centre, float half, float extent) {
  const float lo = GuideHint::kMargin + half, hi = extent - GuideHint::kMargin - half;
  return lo > hi ? extent * 0.5f : std::clamp(centre, lo, hi);
}

}  // namespace

GuideHint* GuideHint::Create(engine::Transform* parent) {
  std::string error;
  std::optional<nlohmann::json> layout = engine::UiLayout::Load(kLayout, &error);
  if (!layout) return nullptr;
  auto* root = engine::GameObject::Create<RectTransform>("GuideHint", parent);
  root->SetLayer(engine::LayerMask::kUI);
  auto* hint = root->AddComponent<GuideHint>();
  // Fill has to come before the Find calls below, which look for the children it creates.
  engine::UiLayout::Fill(*root, *layout, {});
  auto* rect = static_cast<RectTransform*>(root->transform());
  rect->SetAnchors(Vector2(0.f), Vector2(1.f));
  rect->SetSizeDelta(Vector2(0.f));
  rect->SetAnchoredPosition(Vector2(0.f));
  if (engine::Transform* b = rect->Find("Bubble")) hint->bubble = dynamic_cast<RectTransform*>(b);
  // The layout's width is recorded here because Show later overwrites the bubble's size.
  if (RectTransform* b = hint->bubble) hint->widest_ = b->sizeDelta().x;
  if (engine::Transform* h = rect->Find("Hand")) hint->hand = dynamic_cast<RectTransform*>(h);
  if (engine::Transform* t = rect->Find("Bubble/TxtHint")) {
    hint->text = t->gameObject()->GetComponent<engine::Text>();
  }
  // An incomplete hint is still returned. Show does nothing without the bubble or the hand, but
  // works without the text.
  if (!hint->bubble || !hint->hand || !hint->text) {
    engine::LogError("{}: needs Bubble, Bubble/TxtHint and Hand", kLayout);
  }
  if (auto lines = layout->find("lines"); lines != layout->end() && lines->is_object()) {
    hint->lines_ = *lines;
  }
  root->SetActive(false);
  return hint;
}

std::string GuideHint::Line(int stage, std::string_view targetName) const {
  const std::string key = std::to_string(stage) + "/" + std::string(targetName);
  auto it = lines_.find(key);
  // A missing or non-string entry gives an empty line, for which Show hides the bubble and leaves
  // the hand alone.
  return it != lines_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::array<engine::Vector3, 4> GuideHint::CornersOf(const RectTransform& target) {
  std::array<engine::Vector3, 4> corners;
  target.GetWorldCorners(corners);
  return corners;
}

void GuideHint::Show(const RectTransform& target, const std::string& line) {
  engine::Canvas* canvas = engine::Canvas::RootCanvasOf(gameObject());
  if (!canvas || !hand || !bubble) return;
  gameObject()->SetActive(true);
  target_ = const_cast<RectTransform*>(&target);
  line_ = line;
  placedAt_ = CornersOf(target);
  // The target in canvas units (its world corners are screen pixels).
  Place(canvas->ScreenToCanvas(Vector2(placedAt_[0])), canvas->ScreenToCanvas(Vector2(placedAt_[2])));
}

void GuideHint::Place(Vector2 lo, Vector2 hi) {
  engine::Canvas* canvas = engine::Canvas::RootCanvasOf(gameObject());
  RectTransform* handRect = hand;
  RectTransform* bubbleRect = bubble;
  if (!canvas || !handRect || !bubbleRect) return;
  const std::string& line = line_;
  const Vector2 size = canvas->size();
  const Vector2 handSize = handRect->sizeDelta();
  // The bubble as wide as its line needs, up to the layout's width.
  if (engine::FontAtlas* font = engine::FontAtlas::Default(); font && text && !line.empty()) {
    const float padding = widest_ - text->rectTransform()->rect().width;
    const float needed = engine::TextLayout::Measure(*font, line, text->fontSize()).x + padding;
    bubbleRect->SetSizeDelta(Vector2(std::clamp(needed, std::min(kNarrowest, widest_), widest_),
                                     bubbleRect->sizeDelta().y));
  }
  const Vector2 bubbleSize = bubbleRect->sizeDelta();
  const float centreX = 0.5f * (lo.x + hi.x);

  // A target in a panel with a list: the words go above the list (a row's button, pointed at
  // from above) or beside the target (a button over the list, pointed at from its left).
  const RectTransform* target = target_;
  if (const RectTransform* list = target ? ListOf(*target) : nullptr) {
    std::array<engine::Vector3, 4> listCorners;
    list->GetWorldCorners(listCorners);
    const Vector2 listHi = canvas->ScreenToCanvas(Vector2(listCorners[2]));
    const float centreY = 0.5f * (lo.y + hi.y);
    if (hi.y <= listHi.y + 1.f) {
      pointing_ = Vector2(0.f, -1.f);
      handRest_ = Vector2(ClampCentre(centreX, 0.5f * handSize.x, size.x),
                          hi.y - kReach + 0.5f * handSize.y);
      handRect->SetLocalEulerAngles(engine::Vector3(0.f, 0.f, 180.f));
      const float bubbleY = std::max(handRest_.y + 0.5f * handSize.y, listHi.y) + kMargin +
                            0.5f * bubbleSize.y;
      PlaceAt(*bubbleRect, Vector2(ClampCentre(centreX, 0.5f * bubbleSize.x, size.x),
                                   ClampCentre(bubbleY, 0.5f * bubbleSize.y, size.y)));
    } else {
      pointing_ = Vector2(1.f, 0.f);
      handRest_ = Vector2(lo.x + kReach - 0.5f * handSize.x, centreY);
      handRect->SetLocalEulerAngles(engine::Vector3(0.f, 0.f, -90.f));
      const float bubbleX = handRest_.x - 0.5f * handSize.x - kMargin - 0.5f * bubbleSize.x;
      PlaceAt(*bubbleRect, Vector2(ClampCentre(bubbleX, 0.5f * bubbleSize.x, size.x),
                                   ClampCentre(centreY, 0.5f * bubbleSize.y, size.y)));
    }
    PlaceAt(*handRect, handRest_);
    if (engine::Text* label = text) label->SetText(line);
    bubbleRect->gameObject()->SetActive(!line.empty());
    return;
  }

  // Below the target, pointing up, with the bubble under the hand; above it, pointing down,
  // when there is no room below.
  const float below = lo.y + kReach - handSize.y - kMargin - bubbleSize.y;
  const bool fromBelow = below >= kMargin || hi.y + handSize.y + bubbleSize.y > size.y - kMargin;
  pointing_ = Vector2(0.f, fromBelow ? 1.f : -1.f);
  const float handY = fromBelow ? lo.y + kReach - 0.5f * handSize.y : hi.y - kReach + 0.5f * handSize.y;
  const float bubbleY = fromBelow ? handY - 0.5f * handSize.y - kMargin - 0.5f * bubbleSize.y
                                  : handY + 0.5f * handSize.y + kMargin + 0.5f * bubbleSize.y;
  handRest_ = Vector2(ClampCentre(centreX, 0.5f * handSize.x, size.x),
                      ClampCentre(handY, 0.5f * handSize.y, size.y));
  PlaceAt(*handRect, handRest_);
  handRect->SetLocalEulerAngles(engine::Vector3(0.f, 0.f, fromBelow ? 0.f : 180.f));
  PlaceAt(*bubbleRect, Vector2(ClampCentre(centreX, 0.5f * bubbleSize.x, size.x),
                               ClampCentre(bubbleY, 0.5f * bubbleSize.y, size.y)));
  if (engine::Text* label = text) label->SetText(line);
  bubbleRect->gameObject()->SetActive(!line.empty());
}

void GuideHint::Hide() {
  gameObject()->SetActive(false);
  target_ = nullptr;
}

void GuideHint::Update() {
  RectTransform* handRect = hand;
  if (!handRect) return;
  // The target moved (the screen changed shape, its panel slid): follow it.
  if (RectTransform* target = target_; target && CornersOf(*target) != placedAt_) Show(*target, line_);
  // The hand taps at the button, on real time: the tutorial runs the game at 2x and 3x.
  const float phase = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 7.f);
  handRect->SetAnchoredPosition(handRest_ - pointing_ * (kBob * phase));
}

}  // namespace Rovanta
