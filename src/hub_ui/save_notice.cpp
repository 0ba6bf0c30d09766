/*
 * Gathers messages about damaged stores, failed saves and the gold limit, and shows them one at a
 * time in a box at the top of the HUD. Update drains the sources into waiting_ and, once the box
 * is free, hands the front message to Show. Show builds the box on first use, fills its three
 * labels and restarts the shown_ clock.
 */
#include "hub_ui/save_notice.h"

#include "economy/data_mgr.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Rovanta {

namespace {

// The cast is unchecked, so pass only objects created with a RectTransform, as Build does.
engine::RectTransform* Rect(engine::GameObject* o) {
  return static_cast<engine::RectTransform*>(o->transform());
}

// Build names the labels with these and Show finds them by the same names, in the order title,
// line, more.
constexpr const char* kLineNames[] = {"TxtNotice", "TxtTips", "TxtMore"};

}  // namespace

SaveNotice::Message SaveNotice::DamageMessage(engine::StoreKind kind,
                                              const engine::StoreDatabase::Damage& d) {
  using Kind = engine::StoreDatabase::Damage::Kind;
  // A kind other than Save is worded as settings.
  const bool save = kind == engine::StoreKind::Save;
  const std::string what = save ? "save" : "settings";
  const std::string name = d.keptAs.filename().string();
  const std::string fresh = save ? "A new game started" : "They start afresh";
  switch (d.kind) {
    case Kind::Reset:
      return {"Your " + what + " could not be read", fresh,
              "The old file is kept as " + name};
    case Kind::Empty:
      return {"Your " + what + " file was empty", fresh, "It is kept as " + name};
    case Kind::LogLost:
      // With lostSaves 1 the second line reads "The last 1 save was lost; the rest is kept"; with
      // 3 it reads "The last 3 saves were lost".
      return {"Your latest progress could not be read back",
              "The last " + std::to_string(d.lostSaves) + (d.lostSaves == 1 ? " save was" : " saves were") +
                  " lost; the rest is kept",
              name.empty() ? std::string("The damaged log could not be copied")
                           : "The damaged log is kept as " + name};
    case Kind::Unreadable:
      return {"Your " + what + " cannot be opened",
              "This run starts fresh and saves nothing", name + " is left as it is"};
  }
  return {};
}

void SaveNotice::Update() {
  // The sources are drained before the early return below, so news that comes while a message is
  // up waits its turn.
  for (const auto& [kind, damage] : engine::Stores::TakeDamage()) {
    waiting_.push_back(DamageMessage(kind, damage));
  }
  if (engine::Stores::TakeUnsavedNotice()) waiting_.push_back({kText, kTips, kTipsMore});
  if (DataMgr::instance && DataMgr::instance->TakeGoldLimitNotice()) {
    waiting_.push_back({kGoldLimitText, kGoldLimitTips, ""});
  }
  if (notice_ && notice_->activeSelf()) {
    // Unscaled time keeps the five seconds real while the tutorial speeds the game's clock up.
    shown_ += engine::Time::unscaledDeltaTime();
    if (shown_ <= kShowSeconds) return;
    // There is no return here: the next waiting message replaces the old one in the same frame.
    notice_->SetActive(false);
  }
  if (waiting_.empty()) return;
  Show(waiting_.front());
  waiting_.pop_front();
}

void SaveNotice::Show(const Message& m) {
  if (!notice_) Build();
  const std::string* lines[] = {&m.title, &m.line, &m.more};
  for (size_t i = 0; i < 3; ++i) {
    engine::Transform* t = notice_->transform()->Find(kLineNames[i]);
    if (auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr) {
      label->SetText(*lines[i]);
    }
  }
  notice_->SetActive(true);
  shown_ = 0;
}

void SaveNotice::Build() {
  using engine::Vector2;
  engine::GameObject* box = engine::GameObject::Create<engine::RectTransform>("SaveNotice", transform());
  // Below the gold bar, across the middle of the top of the screen; it takes no taps.
  Rect(box)->SetAnchors(Vector2(0.5f, 1.f), Vector2(0.5f, 1.f));
  Rect(box)->SetSizeDelta({960.f, 220.f});
  Rect(box)->SetAnchoredPosition({0.f, -545.f});
  auto* bg = box->AddComponent<engine::Image>();
  bg->SetColor(engine::Color::Rgba255(20, 22, 30, 215));
  bg->SetRaycastTarget(false);
  const float ys[] = {60.f, -10.f, -65.f};
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* o =
        engine::GameObject::Create<engine::RectTransform>(kLineNames[i], box->transform());
    Rect(o)->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    Rect(o)->SetSizeDelta({940.f, 56.f});
    Rect(o)->SetAnchoredPosition({0.f, ys[i]});
    auto* label = o->AddComponent<engine::Text>();
    label->SetFontSize(i == 0 ? 46 : 36);
    // A kept file's name can be long: the line shrinks to fit rather than run off the box.
    label->SetBestFit(true);
    label->SetMinFontSize(20);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(i == 0 ? engine::Color::Rgba255(255, 200, 90) : engine::Color::White());
  }
  // Set last, so a notice_ that is not null has its three labels in place for Show.
  notice_ = box;
}

}  // namespace Rovanta
