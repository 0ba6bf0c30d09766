/*
 * Polls the store for an unsaved notice each frame and, when there is one, builds a box with two
 * lines of text under its own transform. Update then counts the time shown and hides the box once
 * kShowSeconds have passed.
 */
#include "hub_ui/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Rovanta {

namespace {

engine::RectTransform* Rect(engine::GameObject* o) {
  return static_cast<engine::RectTransform*>(o->transform());
}

}  // namespace

void SaveNotice::Update() {
  if (engine::Stores::TakeUnsavedNotice()) Build();
  if (!notice_ || !notice_->activeSelf()) return;
  // Unscaled time lets the notice run out even while the game is frozen at time scale 0.
  shown_ += engine::Time::unscaledDeltaTime();
  if (shown_ > kShowSeconds) notice_->SetActive(false);
}

void SaveNotice::Build() {
  using engine::Vector2;
  engine::GameObject* box = engine::GameObject::Create<engine::RectTransform>("SaveNotice", transform());
  // Below the gold bar, across the middle of the top of the screen; it takes no taps.
  Rect(box)->SetAnchors(Vector2(0.5f, 1.f), Vector2(0.5f, 1.f));
  Rect(box)->SetSizeDelta({960.f, 170.f});
  Rect(box)->SetAnchoredPosition({0.f, -520.f});
  auto* bg = box->AddComponent<engine::Image>();
  bg->SetColor(engine::Color::Rgba255(20, 22, 30, 215));
  bg->SetRaycastTarget(false);
  const std::pair<const char*, float> lines[] = {{kText, 35.f}, {kTips, -40.f}};
  // The tests against kText below compare pointers, not characters; they work because the array
  // holds that very pointer.
  for (const auto& [text, y] : lines) {
    engine::GameObject* o = engine::GameObject::Create<engine::RectTransform>(
        text == kText ? "TxtNotice" : "TxtTips", box->transform());
    Rect(o)->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    Rect(o)->SetSizeDelta({940.f, 60.f});
    Rect(o)->SetAnchoredPosition({0.f, y});
    auto* label = o->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(text == kText ? 46 : 36);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(text == kText ? engine::Color::Rgba255(255, 200, 90) : engine::Color::White());
  }
  notice_ = box;
  // Starts the count anew, so a later notice gets its full time too.
  shown_ = 0;
}

}  // namespace Rovanta
