#pragma once
// A canvas on the default 1080 x 1920 screen (canvas units are pixels) with helpers that build
// elements and drive the pointer through the real input system and frame loop.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using engine::Vector2;

// Writes every pointer event it hears as "Name:Event" into a shared log.
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const engine::PointerEventData&) override { Write("Down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Write("Up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Write("Click"); }

 private:
  void Write(const char* what) {
    if (log) log->push_back(name() + ":" + what);
  }
};

class UiScene {
 public:
  engine::TestWorld world;
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");

  // An image whose lower-left anchors put its centre at `center` (canvas units).
  engine::Image* Box(std::string name, Vector2 center, Vector2 size,
                     engine::Transform* parent = nullptr) {
    auto* o = engine::GameObject::Create<engine::RectTransform>(
        std::move(name), parent ? parent : canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(o->transform());
    rt->SetAnchors(Vector2(0.f), Vector2(0.f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return o->AddComponent<engine::Image>();
  }
  // A button on a box that counts its clicks.
  engine::Button* ButtonAt(std::string name, Vector2 center, Vector2 size, int* clicks,
                           engine::Transform* parent = nullptr) {
    auto* b =
        Box(std::move(name), center, size, parent)->gameObject()->AddComponent<engine::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  engine::InputSystem& input() { return engine::InputSystem::Get(); }
  // Each call pushes the event and runs one frame.
  void Press(Vector2 p) {
    input().PushPointerDown(0, p);
    world.Frame();
  }
  void MoveTo(Vector2 p) {
    input().PushPointerMove(p);
    world.Frame();
  }
  void Release(Vector2 p) {
    input().PushPointerUp(0, p);
    world.Frame();
  }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }
};

}  // namespace uitest
