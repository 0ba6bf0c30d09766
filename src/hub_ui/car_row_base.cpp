/*
 * Holds the row's car and animates its buy button. Awake records the button's resting y and scale,
 * and PlayPress computes both ends of its animation from them. Part, and Show on top of it, look
 * children up by name and tolerate missing ones.
 */
#include "hub_ui/car_row_base.h"

#include <algorithm>
#include <vector>

#include "economy/data_mgr.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Rovanta {

namespace {

// The press animation: the button sinks 1.5 units and shrinks to 95 % for 0.1 s, then returns.
constexpr float kPressScale = 0.95f;
constexpr float kPressSink = 1.5f;
constexpr float kPressSeconds = 0.1f;

}  // namespace

void CarRowBase::Awake() {
  if (engine::Transform* button = transform()->Find("BtnBuy")) {
    buyRectTrm = dynamic_cast<engine::RectTransform*>(button);
  }
  if (buyRectTrm) {
    y = buyRectTrm->anchoredPosition().y;
    // One number is enough because the press scales the button uniformly.
    scale = buyRectTrm->localScale().x;
  } else {
    engine::LogWarning("{}: row '{}' has no BtnBuy", rowName_, gameObject()->name());
  }
}

engine::GameObject* CarRowBase::Part(const char* name) const {
  engine::Transform* t = transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

void CarRowBase::Show(const char* name, bool active) const {
  if (engine::GameObject* o = Part(name)) o->SetActive(active);
}

// Reads the owned list afresh on each call, so a car bought a moment ago counts. Without a DataMgr
// no car is owned.
bool CarRowBase::Owned() const {
  if (!DataMgr::instance) return false;
  const std::vector<int> owned = DataMgr::instance->GetOwnCarList();
  return std::find(owned.begin(), owned.end(), CurCarInfo.id) != owned.end();
}

void CarRowBase::ShowCar(const car& info) {
  // Stored before the icon and name are looked up, so Owned works even in a row lacking those
  // parts.
  CurCarInfo = info;
  if (engine::GameObject* icon = Part("imgIcon")) {
    if (auto* image = icon->GetComponent<engine::Image>()) image->SetSprite(info.sprite);
  }
  if (engine::GameObject* name = Part("TxtTips")) {
    if (auto* text = name->GetComponent<engine::Text>()) text->SetText(info.name);
  }
}

void CarRowBase::PlayPress(std::function<void()> atBottom, std::function<void()> returned) {
  engine::RectTransform* button = buyRectTrm;
  if (!button) return;
  engine::Ref<CarRowBase> self = this;
  // The target comes from the stored scale, not the current one, so repeated presses never shrink
  // the button further: a resting 0.8 goes to 0.76 each time.
  engine::DOScale(button, scale * kPressScale, kPressSeconds)
      .OnComplete([self, atBottom = std::move(atBottom), returned = std::move(returned)] {
        if (!self || !self->buyRectTrm) return;
        if (atBottom) atBottom();
        engine::DOScale(self->buyRectTrm, self->scale, kPressSeconds);
        // Only the move back carries the returned callback, which therefore runs once, about 0.2 s
        // after the press began.
        engine::Tween back = engine::DOLocalMoveY(self->buyRectTrm, self->y, kPressSeconds);
        if (returned) {
          back.OnComplete([self, returned] {
            if (self) returned();
          });
        }
      });
  engine::DOLocalMoveY(button, y - kPressSink, kPressSeconds);
}

void CarRowBase::DelayAction(float dTime, std::function<void()> CallBack) {
  DelayCall(dTime, std::move(CallBack));
}

}  // namespace Rovanta
